#include "registers/field_rules.h"

#include "app/form.h"
#include "registers/field_behaviour.h"
#include "registers/field_use_table.h"
#include "registers/phone_number.h"

namespace velorina {

void applyFieldRules(Form& form, QStringView screen) {
    for (const FieldUse& use : fieldUsesOf(screen)) {
        // A phone or area code read as a plain number shows in its mask; Alter writes the
        // stored value back unchanged unless it is edited. A postal code shows as stored.
        if (filtersKeys(use.kind)) {
            const FieldKind kind = use.kind;
            form.setShownForm(use.field.toString(),
                              [kind](const QString& text) { return shownPhone(kind, text); });
            continue;
        }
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
