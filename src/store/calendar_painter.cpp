/*
 * Renders the model's displayed month into an off-screen image and later copies parts of that
 * image onto the pane. CreateFonts must run before Measure, whose metrics size the image and the
 * cells. Paint reads the model's title, marks, selection and cells. Present places the title band
 * between the margins where the month buttons sit.
 */
#include "store/calendar_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "store/calendar_model.h"

namespace {

QFont MakeFont(int points, int weight, int logicalDpiY) {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  // The cell height of a point size at this resolution, rounded.
  font.setPixelSize(std::max(1, (points * logicalDpiY + 36) / 72));
  font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
  return font;
}

QRect ToQRect(const CalendarRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

void CCalendarPainter::CreateFonts(int logicalDpiY) {
  titleFont_ = MakeFont(12, 700, logicalDpiY);
  dayFont_ = MakeFont(9, 400, logicalDpiY);
}

CalendarMetrics CCalendarPainter::Measure() const {
  const QFontMetrics title(titleFont_);
  int widestTitle = 0;
  // Each month name with " XXXX" after it; the widest decides whether the columns must widen.
  for (int month = 1; month <= 12; ++month)
    widestTitle = std::max(
        widestTitle, title.horizontalAdvance(QString::fromLatin1(kCalendarMonthNames[month]) +
                                             QStringLiteral(" XXXX")));
  const QFontMetrics day(dayFont_);
  int widestDay = 0;
  for (const char* name : kCalendarWeekdayNames)
    widestDay = std::max(widestDay, day.horizontalAdvance(QString::fromLatin1(name)));
  // The day font's height is the basis of the row height.
  return ComputeCalendarMetrics(widestTitle, widestDay, day.height());
}

void CCalendarPainter::Paint(QImage& image, const CalendarModel& model) const {
  const CalendarMetrics& m = model.Metrics();
  QPainter p(&image);
  const int centred = Qt::AlignCenter | Qt::TextSingleLine;

  // Title: the dark shade in the full band, then white one pixel lower.
  p.fillRect(ToQRect(m.TitleRect()), QColor(kTitleFill));
  p.setFont(titleFont_);
  const QString title = QString::fromStdString(model.Title());
  p.setPen(QColor(kTitleShade));
  p.drawText(QRect(0, 0, m.width, kCalendarTitleHeight), centred, title);
  p.setPen(Qt::white);
  // Drawn after the shade so the white text lies over it, centred on the same middle column.
  p.drawText(ToQRect(m.TitleRect()), centred, title);

  // Filling the whole grid first wipes the previous month's cells and marks.
  p.fillRect(ToQRect(m.GridRect()), QColor(kGridFill));
  p.setFont(dayFont_);
  p.setPen(Qt::black);
  for (int k = 0; k < 7; ++k)
    p.drawText(ToQRect(m.HeaderCell(k)), centred, QString::fromLatin1(kCalendarWeekdayNames[k]));

  const int days = model.DaysShown();
  for (int d = 1; d <= days; ++d) {
    const QRect cell = ToQRect(model.DayCellOf(d));
    if (model.IsMarked(d)) {
      // Marked days get a filled cell with white digits, in the selected colour for the chosen
      // day.
      p.fillRect(cell, QColor(d == model.SelectedDay() ? kSelectedFill : kMarkedFill));
      p.setPen(Qt::white);
    } else {
      p.setPen(Qt::black);
    }
    p.drawText(cell, centred, QString::number(d));
  }

  // The line under the weekday names: pixels 0 to W - 1 of row 28 + R.
  p.fillRect(QRect(0, 28 + m.rowHeight, m.width, 1), QColor(kTitleShade));
}

void CCalendarPainter::Present(QPainter& painter, const QImage& image, const CalendarMetrics& m,
                               const QPoint& origin) {
  // Only the title between the margins is copied, leaving the button areas to the buttons; image
  // row 0 is never shown.
  const int titleWidth = m.width - 2 * kCalendarTitleMargin;
  painter.drawImage(QPoint(origin.x() + kCalendarTitleMargin, origin.y()), image,
                    QRect(kCalendarTitleMargin, 1, titleWidth, kCalendarTitleHeight));
  // Image rows from 29 on land 28 rows below the origin, directly under the copied title band.
  painter.drawImage(QPoint(origin.x(), origin.y() + kCalendarTitleHeight), image,
                    QRect(0, kCalendarGridTop, m.width, m.GridHeight()));
}
