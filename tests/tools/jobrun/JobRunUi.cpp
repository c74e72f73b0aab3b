/*
 * Prints each message box as one "box: <title> | <text>" line on stdout while a scripted job runs.
 * JobRunUi feeds queued answers to Yes/No questions before handing the request to ScriptedUi, and
 * LibraryBoxes watches every application event for a QMessageBox being shown, prints it, and then
 * answers it itself.
 */
#include "tests/tools/jobrun/JobRunUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace velmora::jobrun {

namespace {

void print(const std::string& title, const std::string& text) {
    std::printf("%s\n", boxLine(title, text).c_str());
    // Flushed at once so each box line keeps its place in piped output.
    std::fflush(stdout);
}

}  // namespace

ui::Answer JobRunUi::messageBox(const ui::MessageBoxRequest& request) {
    // Only questions use up a queued answer; other boxes leave the queue as it is.
    const bool question = request.buttons == ui::Buttons::YesNo || request.buttons == ui::Buttons::YesNoCancel;
    if (question && !answers_.empty()) {
        answer(answers_.front());
        answers_.pop_front();
    }
    print(request.title.value_or(ui::defaultTitle()), request.text);
    return ScriptedUi::messageBox(request);
}

LibraryBoxes::LibraryBoxes() { qApp->installEventFilter(this); }

LibraryBoxes::~LibraryBoxes() { qApp->removeEventFilter(this); }

bool LibraryBoxes::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets every event, the watched box's Show included, carry on as usual.
    auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
    if (!box) return false;
    // When the "writtenText" property is set, it is printed in place of the box's own text.
    const QVariant written = box->property("writtenText");
    print(box->windowTitle().toStdString(), (written.isValid() ? written.toString() : box->text()).toStdString());
    // Answered once its modal loop runs.
    QTimer::singleShot(0, box, [box = QPointer<QMessageBox>(box)] {
        // The QPointer is null if the box was destroyed before the timer fired.
        if (!box) return;
        QAbstractButton* b = box->button(QMessageBox::No);
        if (!b) b = box->button(QMessageBox::Ok);
        if (b)
            b->click();
        else
            box->reject();
    });
    return false;
}

std::string boxLine(const std::string& title, const std::string& boxText) {
    std::string text;
    for (std::size_t i = 0; i < boxText.size(); ++i) {
        const char c = boxText[i];
        if (c == '\r' || c == '\n') {
            // A CRLF pair becomes one space, so "a\r\nb" gives "a b"; a lone CR or LF is also one
            // space.
            if (c == '\r' && i + 1 < boxText.size() && boxText[i + 1] == '\n') ++i;
            text += ' ';
        } else {
            text += c;
        }
    }
    return "box: " + title + " | " + text;
}

}  // namespace velmora::jobrun
