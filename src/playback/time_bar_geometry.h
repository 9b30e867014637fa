#pragma once
// Geometry of the control panel: where the control column and the time bar go
// for a client width, the cells of the bar, and what a click on the bar seeks
// to. Bar coordinates have their origin at the bar's top-left corner.
#include <array>
#include <optional>

class TimeBarMarks;

// Bar size modes.
constexpr int kBarSmall = 0;   // bitmap 179
constexpr int kBarMedium = 1;  // bitmap 181
constexpr int kBarLarge = 2;   // bitmap 180
constexpr int kBarModes = 3;

constexpr std::array<int, kBarModes> kBarBitmapIds = {179, 181, 180};
constexpr std::array<int, kBarModes> kBarNominalWidths = {540, 780, 1020};
constexpr std::array<int, kBarModes> kHourCellWidths = {20, 30, 40};
constexpr std::array<int, kBarModes> kMinuteCellWidths = {8, 12, 16};  // seconds too
constexpr int kTimeBarHeight = 141;
constexpr int kTimeBarRows = 4;

constexpr int kControlColumnWidth = 140;  // bar left = X + 140
constexpr int kPanelTop = 12;             // Y and the bar's top
constexpr int kLabelColumnWidth = 47;
constexpr int kLabelHeight = 28;
constexpr int kCellAreaLeft = 59;
constexpr int kFirstRowTop = 21;
constexpr int kRowPitch = 30;
constexpr int kMinuteRowOffset = 9;
constexpr int kSecondRowOffset = 19;
constexpr int kHourCellHeight = 9;
constexpr int kSubCellHeight = 10;  // minute and second cells

constexpr int kTimeBoxWidth = 128;
constexpr int kTimeBoxHeight = 24;
constexpr int kTimeBoxCells = 8;
constexpr int kTimeBoxCellWidth = (kTimeBoxWidth - 16) / kTimeBoxCells;                  // 14
constexpr int kTimeBoxMargin = (kTimeBoxWidth - kTimeBoxCells * kTimeBoxCellWidth) / 2;  // 8

struct TimeBarLayout {
  int mode = kBarSmall;
  int x = 12;         // left of the control column
  int barLeft = 152;  // x + 140
};

// The largest bar that fits beside the 140-pixel control column with room to
// spare, and the column centred with the bar, never left of x 4.
TimeBarLayout ChooseTimeBarLayout(int clientWidth, const std::array<int, kBarModes>& barWidths);

enum class TimeBarSubRow { Hour, Minute, Second };

// A cell of the bar as painted: top-left, and the size the painter fills
// minus one (the right column and bottom row belong to the grid lines).
struct TimeBarCellBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
TimeBarCellBox CellBoxOf(int mode, int row, TimeBarSubRow subRow, int index);

struct TimeBarCell {
  int row = 0;
  TimeBarSubRow subRow = TimeBarSubRow::Hour;
  int index = 0;  // hour, minute or second
};
// The cell under (x, y) in bar coordinates; none outside the cell area or on
// the gap line at the bottom of a row.
std::optional<TimeBarCell> TimeBarCellAt(int mode, int x, int y);

// The bar's four rows show four consecutive slots of the view: the group of
// four (0-3, 4-7, ..., 60-63) that holds the selected slot. Returns the
// group's first slot; a slot outside 0-63 counts as the nearest end.
int TimeBarFirstSlot(int selectedSlot);

struct TimeBarTarget {
  int row = 0;
  int slot = 0;  // the view slot the row shows
  int hour = 0;
  int minute = 0;
  int second = 0;
};
// Where a click on `cell` seeks, given the current hour and minute and the
// slot shown in row 0 (`firstSlot`; the row's slot is firstSlot + row): an hour
// cell goes to its first marked minute and second, a minute cell to its
// first marked second, a second cell to itself. None when the cell is not
// marked.
std::optional<TimeBarTarget> ResolveTimeBarClick(const TimeBarMarks& marks, const TimeBarCell& cell,
                                                 int hour, int minute, int firstSlot = 0);
