#pragma once
// Where a tool window opens: its frame (title bar included), not its client area, at the point asked for,
// and wholly within the available part of the screen that shows that point. Window managers frame a window
// only after it is shown; so the frame is checked again then and moved back on the screen where it sticks
// out.
#include <QPoint>
#include <QRect>

class QWidget;

namespace velmora::viewer {

// The top-left corner that puts a frame of this size as near `frameTopLeft` as the area allows (at the
// area's top-left when the frame is larger than the area).
QPoint frameWithin(const QRect& frame, const QRect& area);

// For a window that is not shown yet: its frame's top-left at frameTopLeft, kept within the screen.
void placeFrame(QWidget& window, QPoint frameTopLeft);

}  // namespace velmora::viewer
