#pragma once
// What the main window's screen tests share: the program folder with the sample catalogue, waiting for a
// window to reach the X display, screen grabs kept in the build folder's "screenshots", acting on a window
// from the event loop once it shows, and finding colours in a grab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/ui/TestApplication.h"
#include "tests/convert/core/TempProgramFolder.h"
#include "tests/support/ScreenGrab.h"
#include "viewer/frmMapMain.h"

namespace velmora::testsupport {

namespace fs = std::filesystem;

// Once find() gives a window that is on the screen, act on it from the event loop (modal runs included).
inline void when(std::function<QWidget*()> find, std::function<void(QWidget&)> act, int tries = 500) {
    QTimer::singleShot(20, [find, act, tries] {
        QWidget* w = find();
        if (exposed(w)) {
            QCoreApplication::processEvents();
            act(*w);
        } else if (tries > 0) {
            when(find, act, tries - 1);
        } else {
            ADD_FAILURE() << "the window did not show";
            QApplication::closeAllWindows();
        }
    });
}

template <class T>
T* activeModal(const char* objectName = nullptr) {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    return w && (!objectName || w->objectName() == objectName) ? w : nullptr;
}

// The main window tests' fixture: the sample catalogue in a program folder of their own; the main window
// goes with the test.
class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::ui::testApplication();
        for (const char* name : {"DataDBF.csv", "DataDBFItem.csv"})
            fs::copy_file(fs::path(VELMORA_FIXTURES) / "catalogue" / "sample" / name, folder_.path() / name);
    }
    void TearDown() override {
        delete frmMapMain::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TempProgramFolder folder_;
};

inline int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Pixels of the grab within `area` close to the colour.
inline int near(const QImage& grab, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (grab.rect().contains(x, y) && distance(grab.pixel(x, y), colour) < 40) ++n;
    return n;
}

// The box around the pixels of `area` in about the colour given.
inline QRect colourBox(const QImage& grab, const QRect& area, QRgb colour) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (grab.rect().contains(x, y) && distance(grab.pixel(x, y), colour) < 60) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace velmora::testsupport
