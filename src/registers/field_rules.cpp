#include "registers/field_rules.h"

#include "app/form.h"
#include "registers/field_behaviour.h"
#include "registers/field_use_table.h"

namespace velorina {

void applyFieldRules(Form& form, QStringView screen) {
    for (const FieldUse& use : fieldUsesOf(screen)) {
        // A number field (phone, area code, postal code) shows a loaded value exactly as it
        // is stored, so that Alter writes it back unchanged unless it is edited.
        if (hasMask(use.kind)) {
            continue;
        }
        const FieldBehaviour behaviour(use.kind);
        form.setTextRule(use.field.toString(), [behaviour](const QString& text) {
            const int end = static_cast<int>(text.size());
            return behaviour.textChanged(FieldState{text, end, 0}).state.text;
        });
    }
}

}  // namespace velorina
