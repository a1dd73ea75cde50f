#pragma once

#include <QString>
#include <QStringView>

struct sqlite3;

namespace velorina {

// Text comparison of the register: case never matters, accents do for equality
// ('não' = 'NÃO', 'NAO' <> 'NÃO'), and in ordering an accented letter sorts beside its
// plain letter (ÁGUA near AGUA).
int compareText(QStringView a, QStringView b);

// What compareText looks at, worked out once for a text that is compared many times
// (sorting a list): the text without accents and case, then the text without case.
struct TextOrderKey {
    QString base;
    QString folded;
};
TextOrderKey textOrderKey(QStringView text);
// Orders keys as compareText orders their texts.
int compareOrderKeys(const TextOrderKey& a, const TextOrderKey& b);

// LIKE with '%' (any run) and '_' (one character), case-insensitive, accent-sensitive.
// When escape is not null, the character after it is taken literally.
bool likeMatches(QStringView pattern, QStringView value, QChar escape = QChar());

// The pattern that matches every text starting with prefix, taken literally ('%', '_' and
// the escape character inside prefix match only themselves). Use with "LIKE ? ESCAPE '\'".
QString likePrefixPattern(const QString& prefix);

// Installs the comparison above on a connection: it replaces NOCASE (the collation the
// schema declares on text columns) and the like() function.
void installTextComparison(sqlite3* db);

}  // namespace velorina
