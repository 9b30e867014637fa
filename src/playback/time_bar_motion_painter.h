#pragma once
// Draws the motion-search marks into the time bar: the lower half of every
// hour, minute and second cell of a row whose slot has motion there, in a
// third colour beside the recording marks' green and pink.
#include <QColor>
#include <QString>

class QPainter;
class TimeBarMotionMarks;

// A strong blue: apart from green, pink, the orange cursor and the bar's
// greys.
extern const QColor kTimeBarMotionColour;

// Row `row` shows slot `firstSlot + row`; `hour` and `minute` are the current
// time's.
void PaintTimeBarMotionMarks(QPainter& p, int mode, int hour, int minute, int firstSlot,
                             const TimeBarMotionMarks& motion);

// The legend of the bar's colours, for its tooltip.
QString TimeBarLegend();
