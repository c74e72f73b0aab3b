/*
 * Routes every box of the program through one replaceable service, reached through service(). The
 * error-box functions build their text from the exception's kind. showErrorText then lets the
 * witness rewrite that text, if one is set, and shows a critical, system-modal OK box.
 */
#include "platform/ui/UiService.h"

#include <new>

#include "platform/errors/OutOfMemory.h"
#include "platform/errors/RunTimeError.h"
#include "platform/ui/QtUi.h"

namespace velmora::ui {

namespace {
// Not owned: setService only stores the pointer, so an installed service must outlive its
// installation.
UiService* installed = nullptr;
}

UiService& service() {
    if (installed) return *installed;
    // Built on the first call that finds nothing installed, and kept until program exit.
    static QtUi qtUi;
    return qtUi;
}

void setService(UiService* s) { installed = s; }

std::string defaultTitle() { return "Velmora"; }

Answer defaultAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::YesNoCancel: return Answer::No;
    case Buttons::YesNo: return Answer::No;
    case Buttons::RetryCancel: return Answer::Cancel;
    }
    // Reached only by a value outside the listed enumerators.
    return Answer::Ok;
}

Answer message(const std::string& text, const std::optional<std::string>& title, Icon icon, Buttons buttons, bool systemModal) {
    return service().messageBox(MessageBoxRequest{text, title, icon, buttons, systemModal});
}

namespace {
ErrorBoxWitness& witness() {
    static ErrorBoxWitness w;
    return w;
}
}  // namespace

void setErrorBoxWitness(ErrorBoxWitness w) { witness() = std::move(w); }

namespace {
void showErrorText(std::string text, const std::string& title, ErrorCause cause) {
    if (const ErrorBoxWitness& w = witness()) text = w(title, text, cause);
    message(text, title, Icon::Critical, Buttons::Ok, true);
}
}  // namespace

void showRunTimeError(const RunTimeError& e, const std::string& title) {
    // For example, number 9 with description "x" shows "9 x", while an InputRefused error shows
    // only its description.
    showErrorText(e.number() == err::InputRefused ? e.description() : std::to_string(e.number()) + " " + e.description(),
                  title, ErrorCause::Work);
}

void showError(const std::exception& e, const std::string& title) {
    if (auto* rte = dynamic_cast<const RunTimeError*>(&e)) {
        showRunTimeError(*rte, title);
    } else if (errors::ranOutOfMemory(e)) {
        showErrorText(errors::outOfMemoryText(e), title, ErrorCause::Machine);
    } else {
        showRunTimeError(RunTimeError(51, e.what()), title);
    }
}

void showStepError(const std::exception& e, const std::string& title) {
    // A bare throw rethrows the exception now being handled, so this must run inside the handler
    // of e; with no active exception it calls std::terminate.
    if (errors::ranOutOfMemory(e)) throw;
    showError(e, title);
}

}  // namespace velmora::ui
