#include "registers/field_behaviour.h"

#include <algorithm>

#include "registers/phone_number.h"

namespace velorina {

namespace {

bool isDigit(QChar key) {
    return key >= u'0' && key <= u'9';
}

bool isAcceptedKey(QChar key) {
    switch (key.unicode()) {
        case FieldKey::CtrlC:
        case FieldKey::Backspace:
        case FieldKey::CtrlV:
        case FieldKey::CtrlW:
        case FieldKey::CtrlX:
        case u',':
            return true;
        default:
            return isDigit(key);
    }
}

FieldState clamped(FieldState field) {
    const int length = static_cast<int>(field.text.size());
    field.caret = std::clamp(field.caret, 0, length);
    field.selectionLength = std::clamp(field.selectionLength, 0, length - field.caret);
    return field;
}

// Setting the text drops the selection; the caret goes where the rule says.
FieldState withText(QString text, int caret) {
    return clamped(FieldState{std::move(text), caret, 0});
}

int digitsIn(QStringView text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), isDigit));
}

// Where the caret stands in a laid-out text once the given number of digits lie before it;
// after the last digit, at the end (past the parenthesis closing an area code).
int caretAfterDigits(QStringView text, int digits) {
    if (digits <= 0) {
        return 0;
    }
    if (digits >= digitsIn(text)) {
        return static_cast<int>(text.size());
    }
    int seen = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (isDigit(text[i]) && ++seen == digits) {
            return i + 1;
        }
    }
    return static_cast<int>(text.size());
}

// The digits with those under the selection taken out and new ones put in at the caret, as
// many as the field still takes, laid out again; nothing when no digit changes.
std::optional<FieldState> withDigits(FieldKind kind, const FieldState& field, QStringView typed) {
    QString digits = phoneDigits(field.text);
    int at = digitsIn(QStringView(field.text).left(field.caret));
    digits.remove(at, digitsIn(QStringView(field.text).mid(field.caret, field.selectionLength)));
    const QString taken =
        typed.left(std::max<qsizetype>(mostPhoneDigits(kind) - digits.size(), 0)).toString();
    if (taken.isEmpty() && digits.size() == digitsIn(field.text)) {
        return std::nullopt;
    }
    digits.insert(at, taken);
    at += static_cast<int>(taken.size());
    const QString text = maskedPhone(kind, digits);
    return FieldState{text, caretAfterDigits(text, at), 0};
}

// Backspace on the digits: the selected ones, else the one before the caret.
FieldState phoneBackspace(FieldKind kind, FieldState field) {
    if (field.selectionLength == 0) {
        const int before = digitsIn(QStringView(field.text).left(field.caret));
        if (before == 0) {
            return field;
        }
        const int from = caretAfterDigits(field.text, before - 1);
        field.selectionLength = caretAfterDigits(field.text, before) - from;
        field.caret = from;
        // What lies between the digit before and the caret is mask and goes with it.
    }
    return withDigits(kind, field, {}).value_or(FieldState{field.text, field.caret, 0});
}

// The key as an editor carries it out: a character replaces the selection or goes in at
// the caret, Backspace deletes the selection or the character before the caret.
FieldState applyKey(FieldState field, QChar key) {
    if (key == QChar(FieldKey::Backspace)) {
        if (field.selectionLength > 0) {
            field.text.remove(field.caret, field.selectionLength);
        } else if (field.caret > 0) {
            field.text.remove(--field.caret, 1);
        }
    } else if (key.unicode() >= u' ') {
        field.text.replace(field.caret, field.selectionLength, key);
        ++field.caret;
    } else {
        return field;  // copy, paste, cut and the like are the editor's own business
    }
    field.selectionLength = 0;
    return field;
}

}  // namespace

FocusInOutcome FieldBehaviour::focusIn(const QString& text) const {
    FocusInOutcome outcome{text};
    if (hasMask(kind_) && text == fieldMask(kind_)) {
        outcome.text.clear();
    }
    outcome.selectAll = filtersKeys(kind_);
    outcome.resetColours = filtersKeys(kind_);
    return outcome;
}

QString FieldBehaviour::focusOut(const QString& text) const {
    return hasMask(kind_) && text.isEmpty() ? fieldMask(kind_) : text;
}

KeyOutcome FieldBehaviour::keyPressed(const FieldState& field, QChar key) const {
    const FieldState start = clamped(field);
    KeyOutcome outcome{start};
    if (!filtersKeys(kind_)) {
        outcome.state = afterChange(start, applyKey(start, key));
        return outcome;
    }
    outcome.whiteBackground = true;
    if (!isAcceptedKey(key)) {
        outcome.handled = true;
        return outcome;
    }
    const bool backspace = key == QChar(FieldKey::Backspace);
    if (!(isDigit(key) || backspace) || !isPhoneShaped(start.text)) {
        outcome.state = afterChange(start, applyKey(start, key));
        return outcome;
    }
    outcome.handled = true;
    if (backspace) {
        outcome.state = phoneBackspace(kind_, start);
    } else {
        const QChar typed[] = {key};
        outcome.state = withDigits(kind_, start, QStringView(typed, 1)).value_or(start);
    }
    return outcome;
}

std::optional<FieldState> FieldBehaviour::pasted(const FieldState& field,
                                                 const QString& text) const {
    const FieldState start = clamped(field);
    if (!filtersKeys(kind_) || !isPhoneShaped(start.text) ||
        !isPhoneShaped(QString(text).remove(u'.')) || phoneDigits(text).isEmpty()) {
        return std::nullopt;
    }
    return withDigits(kind_, start, phoneDigits(text)).value_or(start);
}

TextChangeOutcome FieldBehaviour::textChanged(const FieldState& field) const {
    TextChangeOutcome outcome{clamped(field)};
    switch (kind_) {
        case FieldKind::AreaCode:
            if (outcome.state.text.size() == 2 && digitsIn(outcome.state.text) == 2) {
                outcome.state = withText(u'(' + outcome.state.text + u')', 4);
            }
            break;
        case FieldKind::UpperCase:
        case FieldKind::LowerCase:
            outcome.whiteBackground = true;
            outcome.state.text = kind_ == FieldKind::UpperCase ? outcome.state.text.toUpper()
                                                               : outcome.state.text.toLower();
            // A few letters change length with their case (ß becomes SS).
            outcome.state = clamped(outcome.state);
            break;
        default:
            break;
    }
    return outcome;
}

FieldState FieldBehaviour::afterChange(const FieldState& before, const FieldState& after) const {
    return after.text == before.text ? after : textChanged(after).state;
}

}  // namespace velorina
