#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace velorina::testing {

// One key as a keyboard reports it: the key's code, the modifiers held and the text the
// key produces.
struct Keystroke {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// The keystroke that types one character (one code point, so a surrogate pair is one
// character): a letter or sign of the Latin-1 range by the code Qt gives its key (an
// upper-case letter with Shift held), a line break as Enter, a tab as Tab, and anything
// else as an unknown key that still carries its text, as an input method delivers it.
Keystroke keystrokeFor(const QString& character);

// The keystroke a key name stands for: Enter, Tab, Backspace, Delete, Escape, Space, Home,
// End, Left, Right, Up, Down, PageUp, PageDown, F1 to F12 or one character, each maybe
// after "Ctrl+", "Shift+" or "Alt+" ("Ctrl+V"). Empty for a name it does not know.
std::optional<Keystroke> keystrokeNamed(const QString& name);

// Splits a text into the characters a person types one by one.
QStringList charactersOf(const QString& text);

}  // namespace velorina::testing
