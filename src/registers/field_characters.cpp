/*
 * Removes control characters from field text and moves a caret onto the shortened text. Both
 * functions use one test, so a caret from caretWithoutControlCharacters lands on the same
 * character of the result of withoutControlCharacters.
 */
#include "registers/field_characters.h"

#include <algorithm>

namespace velorina {
namespace {

bool isRemoved(QChar character, FieldLines lines) {
    if (character.unicode() >= u' ') {
        return false;
    }
    // Below a space, a one-line field drops every character and a field of several lines drops all
    // but tab and line feed, so "a\r\nb" becomes "a\nb" there.
    return lines == FieldLines::One || (character != u'\t' && character != u'\n');
}

}  // namespace

QString withoutControlCharacters(const QString& text, FieldLines lines) {
    // Text with nothing to drop is returned without a new copy.
    if (std::none_of(text.begin(), text.end(),
                     [lines](QChar character) { return isRemoved(character, lines); })) {
        return text;
    }
    QString kept;
    kept.reserve(text.size());
    for (const QChar character : text) {
        if (!isRemoved(character, lines)) {
            kept += character;
        }
    }
    return kept;
}

int caretWithoutControlCharacters(const QString& text, int position, FieldLines lines) {
    const int end = std::clamp(position, 0, static_cast<int>(text.size()));
    const auto removed = std::count_if(text.begin(), text.begin() + end, [lines](QChar character) {
        return isRemoved(character, lines);
    });
    return end - static_cast<int>(removed);
}

}  // namespace velorina
