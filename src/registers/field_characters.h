#pragma once

#include <QString>

namespace velorina {

// Whether a text field holds one line (a text box) or several (a text area).
enum class FieldLines { One, Several };

// The text as a field keeps it: without the control characters (NUL to U+001F), which no
// one types on purpose and which the engines cannot all keep alike. A field of several
// lines keeps its tabs and line breaks.
QString withoutControlCharacters(const QString& text, FieldLines lines);

// Where a caret at position in text stands once the control characters are taken out.
int caretWithoutControlCharacters(const QString& text, int position, FieldLines lines);

}  // namespace velorina
