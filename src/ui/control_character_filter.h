#pragma once

class QWidget;

namespace velorina {

// Keeps control characters (NUL to U+001F) out of every text field under window, as they
// are typed, pasted, dropped or set: a line edit (an editable combo box's included) drops
// them all, a text area all but tabs and line breaks (see withoutControlCharacters). What a
// field shows is then what is stored, on the file as on the server. Line edits that already
// take only certain characters (a validator of their own, a date's digits) are left alone.
// Calling it again on the same window changes nothing.
void keepControlCharactersOut(QWidget* window);

}  // namespace velorina
