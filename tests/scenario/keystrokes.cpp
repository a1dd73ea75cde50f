/*
 * Turns text and key names into the keystrokes a scenario types. keystrokeFor maps one character
 * to Qt's key code, the Shift it needs and its text. keystrokeNamed parses names such as
 * "Ctrl+Shift+A": its modifiers come from a small table, and its key from a fixed table, from one
 * character through keystrokeFor, or from F1 to F12. charactersOf cuts a text into single code
 * points, the unit keystrokeFor expects.
 */
#include "keystrokes.h"

#include <QStringList>

#include <map>

namespace velorina::testing {

Keystroke keystrokeFor(const QString& character) {
    // Both line-break characters give Return with the text "\r".
    if (character == u"\n" || character == u"\r") {
        return {Qt::Key_Return, {}, QStringLiteral("\r")};
    }
    if (character == u"\t") {
        return {Qt::Key_Tab, {}, QStringLiteral("\t")};
    }
    if (character.size() == 1) {
        const QChar c = character.at(0);
        // 'a' (0x61) and 'A' both give 0x41, which is Qt::Key_A; only 'A' gets Shift, because
        // c.isUpper() holds. A sign such as '1' is its own upper case and has no Shift.
        const char16_t upper = c.toUpper().unicode();
        // Qt names the keys of printable ASCII and of the Latin-1 signs and letters by
        // their (upper-case) code; ÿ, whose upper case lies outside Latin-1, has its own.
        const bool printableAscii = upper >= 0x20 && upper < 0x7f;
        const bool latin1 = upper >= 0xa0 && upper <= 0xff;
        if (printableAscii || latin1) {
            const Qt::KeyboardModifiers shift =
                c.isUpper() ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers();
            return {static_cast<Qt::Key>(upper), shift, character};
        }
        if (c.unicode() == 0xff) {
            return {Qt::Key_ydiaeresis, {}, character};
        }
    }
    // A surrogate pair, a control character or any code point beyond Latin-1 lands here, with only
    // its text set.
    return {Qt::Key_unknown, {}, character};
}

std::optional<Keystroke> keystrokeNamed(const QString& name) {
    // The navigation keys produce no text, so their text is left empty.
    static const std::map<QString, Keystroke> keys{
        {QStringLiteral("Backspace"), {Qt::Key_Backspace, {}, QStringLiteral("\b")}},
        {QStringLiteral("Delete"), {Qt::Key_Delete, {}, QString(QChar(0x7f))}},
        {QStringLiteral("Tab"), {Qt::Key_Tab, {}, QStringLiteral("\t")}},
        {QStringLiteral("Enter"), {Qt::Key_Return, {}, QStringLiteral("\r")}},
        {QStringLiteral("Escape"), {Qt::Key_Escape, {}, QString(QChar(0x1b))}},
        {QStringLiteral("Space"), {Qt::Key_Space, {}, QStringLiteral(" ")}},
        {QStringLiteral("Home"), {Qt::Key_Home, {}, {}}},
        {QStringLiteral("End"), {Qt::Key_End, {}, {}}},
        {QStringLiteral("Left"), {Qt::Key_Left, {}, {}}},
        {QStringLiteral("Right"), {Qt::Key_Right, {}, {}}},
        {QStringLiteral("Up"), {Qt::Key_Up, {}, {}}},
        {QStringLiteral("Down"), {Qt::Key_Down, {}, {}}},
        {QStringLiteral("PageUp"), {Qt::Key_PageUp, {}, {}}},
        {QStringLiteral("PageDown"), {Qt::Key_PageDown, {}, {}}},
    };
    static const std::map<QString, Qt::KeyboardModifier> modifiers{
        {QStringLiteral("Ctrl"), Qt::ControlModifier},
        {QStringLiteral("Shift"), Qt::ShiftModifier},
        {QStringLiteral("Alt"), Qt::AltModifier},
    };
    // "Ctrl++" splits into "Ctrl", "" and "", which the next step turns into "Ctrl" and "+".
    QStringList parts = name.split(u'+');
    // "Ctrl++" names the plus key.
    if (name.endsWith(QStringLiteral("++"))) {
        parts.removeLast();
        parts.last() = QStringLiteral("+");
    }
    const QString keyName = parts.takeLast();
    Qt::KeyboardModifiers held;
    // Any part that is not a known modifier, such as an empty one, rejects the whole name.
    for (const QString& part : parts) {
        const auto modifier = modifiers.find(part);
        if (modifier == modifiers.end()) {
            return std::nullopt;
        }
        held |= modifier->second;
    }
    Keystroke stroke;
    if (const auto found = keys.find(keyName); found != keys.end()) {
        stroke = found->second;
    } else if (keyName.size() == 1 && keyName.at(0).unicode() >= 0x21) {
        // A key is named by what it shows; Shift+ asks for its upper-case letter.
        stroke = keystrokeFor(keyName.toLower());
        // "Shift+a" and "Shift+A" both give Key_A, text "A" and Shift; the Shift flag itself is
        // added below.
        if (held.testFlag(Qt::ShiftModifier)) {
            stroke.text = stroke.text.toUpper();
        }
    } else if (keyName.size() >= 2 && keyName.at(0) == u'F' && keyName.mid(1).toInt() >= 1 &&
               keyName.mid(1).toInt() <= 12) {
        // "F5" gives Key_F1 + 4; "F13" or "Fx" (toInt 0) falls to the next branch and is rejected.
        stroke = {static_cast<Qt::Key>(Qt::Key_F1 + keyName.mid(1).toInt() - 1), {}, {}};
    } else {
        return std::nullopt;
    }
    stroke.modifiers |= held;
    // This overwrites any upper-cased text, so Ctrl+Shift+A yields the character 1; Ctrl with a
    // digit or a sign keeps its text.
    if (held.testFlag(Qt::ControlModifier) && stroke.key >= Qt::Key_A && stroke.key <= Qt::Key_Z) {
        // Ctrl with a letter produces the control character (Ctrl+C is 3), as on X11.
        stroke.text = QString(QChar(char16_t(stroke.key - Qt::Key_A + 1)));
    }
    return stroke;
}

QStringList charactersOf(const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate without a following low one is taken alone, as one character.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            characters << text.mid(i, 2);
            ++i;
        } else {
            characters << text.mid(i, 1);
        }
    }
    return characters;
}

}  // namespace velorina::testing
