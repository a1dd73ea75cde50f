#include "app/screen.h"

#include "app/error_report.h"

namespace velorina {

Screen::Screen(const QString& name, ProgramContext& context) : context_(context), form_(name) {}

QString Screen::moduleLabel() const {
    return QStringLiteral("Formulário ") + name();
}

bool Screen::trap(const QString& procedure, const std::function<void()>& body) {
    return runEvent(context_.report, moduleLabel(), procedure, body);
}

}  // namespace velorina
