/*
 * Base of each screen's logic: it holds the named form and the shared context, stops on controls
 * that refused typed text, and runs event bodies through runEvent under the screen's label.
 */
#include "app/screen.h"

#include "app/error_report.h"
#include "data/prompt.h"

namespace velorina {

Screen::Screen(const QString& name, ProgramContext& context) : context_(context), form_(name) {}

QString Screen::moduleLabel() const {
    return QStringLiteral("Formulário ") + name();
}

bool Screen::refusesTypedInput() {
    for (const auto& [name, state] : form_.controls()) {
        // Only the first visible control with a refusal is told and focused; hidden controls are
        // passed over.
        if (!state.refusal.isEmpty() && state.visible) {
            context_.prompt.tell(state.refusal, MessageIcon::Exclamation);
            form_.setFocus(name);
            return true;
        }
    }
    return false;
}

bool Screen::trap(const QString& procedure, const std::function<void()>& body) {
    return runEvent(context_.report, moduleLabel(), procedure, body);
}

}  // namespace velorina
