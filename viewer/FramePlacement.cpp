#include "viewer/FramePlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace velmora::viewer {

namespace {

// Watches a placed window until its window manager has framed it, then keeps the frame on the screen once.
class FrameOnScreen : public QObject {
public:
    FrameOnScreen(QWidget& window, const QRect& area) : QObject(&window), window_(window), area_(area) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != &window_) return false;
        const QEvent::Type t = e->type();
        if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Show) return false;
        const QRect frame = window_.frameGeometry();
        // No frame yet (or none at all without a window manager): the client area is all there is to place.
        if (!window_.isVisible() || frame == window_.geometry()) return false;
        const QPoint fitted = frameWithin(frame, area_);
        // Moving a shown window places its frame, now that the frame is known.
        if (fitted != frame.topLeft()) window_.move(fitted);
        window_.removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
    QRect area_;
};

}  // namespace

QPoint frameWithin(const QRect& frame, const QRect& area) {
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

void placeFrame(QWidget& window, QPoint frameTopLeft) {
    QScreen* screen = QGuiApplication::screenAt(frameTopLeft);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.move(frameTopLeft);
        return;
    }
    const QRect area = screen->availableGeometry();
    // Before the window exists on the screen, a move places its frame; the frame's size is not known yet.
    window.move(frameWithin(QRect(frameTopLeft, window.size()), area));
    new FrameOnScreen(window, area);
}

}  // namespace velmora::viewer
