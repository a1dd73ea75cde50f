#include "keys/password_rule.h"

namespace velorina {

QString passwordRefusal(QStringView password) {
    // Letters outside the basic plane take two UTF-16 units and count once; a letter
    // typed as a base letter and a combining accent counts once too.
    int characters = 0;
    for (const QChar c : password) {
        if (c.isLowSurrogate() || c.category() == QChar::Mark_NonSpacing) {
            continue;
        }
        ++characters;
    }
    if (characters < kShortestPassword) {
        return QStringLiteral("A senha precisa ter pelo menos %1 caracteres.")
            .arg(kShortestPassword);
    }
    return {};
}

}  // namespace velorina
