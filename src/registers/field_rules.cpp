#include "registers/field_rules.h"

#include "app/form.h"
#include "registers/field_behaviour.h"
#include "registers/field_use_table.h"

namespace velorina {

void applyFieldRules(Form& form, QStringView screen) {
    for (const FieldUse& use : fieldUsesOf(screen)) {
        const FieldBehaviour behaviour(use.kind);
        form.setTextRule(use.field.toString(), [behaviour](const QString& text) {
            const int end = static_cast<int>(text.size());
            return behaviour.textChanged(FieldState{text, end, 0}).state.text;
        });
    }
}

}  // namespace velorina
