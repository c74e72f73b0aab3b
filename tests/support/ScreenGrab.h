#pragma once
// Windows on a real X display (the screen tests run under Xvfb): waiting until one is on the screen, and
// saving what the X server shows of it into the build folder's "screenshots" (VELMORA_SHOT_DIR) for a
// person to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <filesystem>

namespace velmora::testsupport {

inline bool exposed(QWidget* w) { return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); }

// Runs the event loop until the window is on the screen (or a while has passed).
inline bool waitExposed(QWidget& w) {
    QElapsedTimer clock;
    clock.start();
    while (!exposed(&w) && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    return exposed(&w);
}

inline void shoot(QWidget& w, const char* name) {
    const std::filesystem::path folder = std::filesystem::path(VELMORA_SHOT_DIR);
    std::filesystem::create_directories(folder);
    const QPixmap shot = w.screen()->grabWindow(w.winId());
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / name).string()))) << name;
}

}  // namespace velmora::testsupport
