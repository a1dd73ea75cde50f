/*
 * Builds the wording that names minutes and their references, picks the next number of a body's
 * book, refuses edits to approved minutes, and replaces whole-word occurrences of a name in a
 * text. minuteTitle also supplies the title inside editRefusal's message, and referencedNumber
 * turns typed references into numbers that other code matches against a book.
 */
#include "minutes/minute.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace velorina {
namespace {

QString bodyInWords(MinuteBody body) {
    switch (body) {
        case MinuteBody::Council:
            return QStringLiteral("do Conselho");
        case MinuteBody::DeaconBoard:
            return QStringLiteral("da Junta Diaconal");
        case MinuteBody::Assembly:
            return QStringLiteral("da Assembleia Geral");
    }
    return {};
}

}  // namespace

QString minuteTitle(const Minute& minute) {
    // The date is appended only when valid, so an undated draft reads "Ata nº 12 do Conselho" with
    // no ", de".
    QString title = QStringLiteral("Ata nº %1 %2").arg(minute.number).arg(bodyInWords(minute.body));
    if (minute.date.isValid()) {
        title += QStringLiteral(", de ") + minute.date.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return title;
}

int nextMinuteNumber(const std::vector<int>& numbersInUse) {
    const auto highest = std::max_element(numbersInUse.begin(), numbersInUse.end());
    // A negative highest is clamped to 0: {4, 9, 2} gives 10, {-3} gives 1, and an empty list
    // gives 1.
    return highest == numbersInUse.end() ? 1 : std::max(*highest, 0) + 1;
}

QString editRefusal(const Minute& stored) {
    if (!stored.approved()) {
        return {};
    }
    return QStringLiteral(
               "A %1 já foi aprovada e não pode ser alterada. Para corrigi-la, "
               "registre uma nova ata que se refira a ela.")
        .arg(minuteTitle(stored));
}

int referencedNumber(const QString& typed) {
    bool ok = false;
    const int number = typed.trimmed().toInt(&ok);
    // " 190 " gives 190; "190a", "0" and "-5" all give 0, the value callers read as no reference.
    return ok && number > 0 ? number : 0;
}

QString referenceLabel(const MinuteReference& reference) {
    const QString typed = reference.typed.trimmed();
    // An empty reference or one that names a recorded minute shows only as its trimmed text.
    if (typed.isEmpty() || reference.recorded) {
        return typed;
    }
    return typed + QStringLiteral(" (não registrada)");
}

}  // namespace velorina

namespace velorina {

QString replaceName(const QString& text, const QString& name, const QString& replacement) {
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return text;
    }
    QStringList escaped;
    for (const QString& word : words) {
        escaped << QRegularExpression::escape(word);
    }
    // Escaped words joined by \s+ let the name's blanks match any run of whitespace, and the
    // lookarounds refuse a word character on either side; a blank name returns text unchanged.
    const QRegularExpression pattern(
        QStringLiteral("(?<![\\w])") + escaped.join(QStringLiteral("\\s+")) +
            QStringLiteral("(?![\\w])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString result = text;
    result.replace(pattern, replacement);
    return result;
}

}  // namespace velorina
