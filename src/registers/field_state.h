#pragma once

#include <QString>

namespace velorina {

// What a text field holds: its text, the caret, and a selection that runs from the caret
// forward over selectionLength characters (none when zero).
struct FieldState {
    QString text;
    int caret = 0;
    int selectionLength = 0;

    bool operator==(const FieldState&) const = default;
};

}  // namespace velorina
