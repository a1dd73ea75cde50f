#include "registers/field_behaviour.h"

#include <algorithm>

namespace velorina {

namespace {

enum class LengthAction { AppendHyphen, WrapInParentheses, MoveFocus };

// What a phone or area-code field does when a key meets its text at a given length.
struct LengthRule {
    FieldKind kind;
    int length;
    LengthAction action;
};

constexpr LengthRule kLengthRules[] = {
    {FieldKind::ShortPhone, 4, LengthAction::AppendHyphen},
    {FieldKind::ShortPhone, 8, LengthAction::MoveFocus},
    {FieldKind::ShortMobile, 5, LengthAction::AppendHyphen},
    {FieldKind::ShortMobile, 9, LengthAction::MoveFocus},
    {FieldKind::FullPhone, 2, LengthAction::WrapInParentheses},
    {FieldKind::FullPhone, 8, LengthAction::AppendHyphen},
    {FieldKind::FullPhone, 12, LengthAction::MoveFocus},
    {FieldKind::FullMobile, 2, LengthAction::WrapInParentheses},
    {FieldKind::FullMobile, 9, LengthAction::AppendHyphen},
    {FieldKind::FullMobile, 13, LengthAction::MoveFocus},
};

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

FieldState applyLengthRule(LengthAction action, const FieldState& field, bool& moveFocus) {
    switch (action) {
        case LengthAction::AppendHyphen: {
            QString text = field.text + u'-';
            const int end = static_cast<int>(text.size());
            return withText(std::move(text), end);
        }
        case LengthAction::WrapInParentheses: {
            QString text = u'(' + field.text + u')';
            const int end = static_cast<int>(text.size());
            return withText(std::move(text), end);
        }
        case LengthAction::MoveFocus:
            moveFocus = true;
            break;
    }
    return field;
}

qsizetype digitCount(QStringView text) {
    return std::count_if(text.begin(), text.end(), isDigit);
}

// An area code is two digits: the second one typed completes it and the focus moves on; a
// digit more is not taken. Backspace after a whole "(81)" takes its last digit away.
KeyOutcome areaCodeKey(const FieldState& start, QChar key) {
    KeyOutcome outcome{start, start, !isAcceptedKey(key), false, true};
    if (outcome.swallowed) {
        return outcome;
    }
    const bool whole = start.text.size() == 4 && start.text.front() == u'(' &&
                       start.text.back() == u')' && digitCount(start.text) == 2;
    if (key == QChar(FieldKey::Backspace) && whole && start.caret == 4 &&
        start.selectionLength == 0) {
        outcome.beforeKey = withText(start.text.mid(1, 2), 2);
        return outcome;
    }
    if (isDigit(key)) {
        QString kept = start.text;
        kept.remove(start.caret, start.selectionLength);
        if (digitCount(kept) >= 2) {
            outcome.swallowed = true;
            outcome.moveFocus = true;
            return outcome;
        }
    }
    return outcome;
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
    KeyOutcome outcome;
    const FieldState start = clamped(field);
    outcome.beforeKey = start;
    if (kind_ == FieldKind::AreaCode) {
        outcome = areaCodeKey(start, key);
        if (!outcome.swallowed) {
            outcome.state = afterChange(outcome.beforeKey, applyKey(outcome.beforeKey, key));
            outcome.moveFocus = isDigit(key) && digitCount(outcome.state.text) == 2;
        }
        return outcome;
    }
    if (filtersKeys(kind_)) {
        outcome.whiteBackground = true;
        outcome.swallowed = !isAcceptedKey(key);
        const int length = static_cast<int>(start.text.size());
        for (const LengthRule& rule : kLengthRules) {
            if (rule.kind == kind_ && rule.length == length) {
                outcome.beforeKey = applyLengthRule(rule.action, start, outcome.moveFocus);
            }
        }
        outcome.beforeKey = afterChange(start, outcome.beforeKey);
    }
    outcome.state = outcome.swallowed
                        ? outcome.beforeKey
                        : afterChange(outcome.beforeKey, applyKey(outcome.beforeKey, key));
    return outcome;
}

TextChangeOutcome FieldBehaviour::textChanged(const FieldState& field) const {
    TextChangeOutcome outcome{clamped(field)};
    switch (kind_) {
        case FieldKind::AreaCode:
            if (outcome.state.text.size() == 2) {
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
