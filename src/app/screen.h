#pragma once

#include "app/form.h"
#include "app/program_context.h"

#include <functional>

namespace velorina {

// Base of every screen's logic: its form, its context and the error trap its events use.
class Screen {
  public:
    Screen(const QString& name, ProgramContext& context);
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Form& form() { return form_; }
    const Form& form() const { return form_; }
    const QString& name() const { return form_.name(); }
    // The label the error report shows for this screen: "Formulário " + name.
    QString moduleLabel() const;

    // Something typed that its control cannot read (a date that is not one) is told, in
    // words that name the field, and the focus goes back to it. True when one was: the
    // action that would store it does not run.
    bool refusesTypedInput();

  protected:
    // Runs an event body under the screen's error trap: an error is reported with the
    // screen's label and procedure, the event's unfinished writes are dropped, and the
    // event ends. Returns false when the body failed.
    bool trap(const QString& procedure, const std::function<void()>& body);

    ProgramContext& context_;
    Form form_;
};

}  // namespace velorina
