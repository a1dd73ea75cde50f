/*
 * Reads and steps the member roll counter in TBNumeracao, and converts roll numbers between their
 * grouped text and integers. LoadNumeracao must run before apuranumeracao, claim and issue: it
 * sets the counter's key and last number, and issue throws while no key has been read.
 * LoadNumeracao opens and closes the store itself; claim and issue run in the caller's write unit
 * and neither open nor close it.
 */
#include "members/member_roll_numbering.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/db_error.h"

#include <QRegularExpression>

namespace velorina {

std::optional<qint64> readRollNumber(const QString& text) {
    // Digits, optionally grouped by "." in threes; a counter kept as a real number reads
    // with its ".0" ending.
    static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(\\.\\d{3})*$"));
    // "50.0" matches only this pattern and reads 50; "1.000" matches the grouped one first and
    // reads 1000, never 1.
    static const QRegularExpression plain(QStringLiteral("^\\d+(\\.0+)?$"));
    const QString trimmed = text.trimmed();
    QString digits;
    if (grouped.match(trimmed).hasMatch()) {
        digits = QString(trimmed).remove(u'.');
    } else if (plain.match(trimmed).hasMatch()) {
        digits = trimmed.section(u'.', 0, 0);
    } else {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    // Digits too many for qint64 make toLongLong fail, and nothing is returned.
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QString rollNumberAfter(const QString& last, qint64 increment) {
    const std::optional<qint64> number = readRollNumber(last);
    if (!number) {
        throw DbError(13, QStringLiteral("Tipos incompatíveis: o número de registro \"") + last +
                              QStringLiteral("\" não é um número"));
    }
    return formatRollNumber(*number + increment);
}

void MemberRollNumbering::LoadNumeracao() {
    store_.AbreDB();
    // readCounter needs the store open, hence the AbreDB and FechaDB around it.
    if (const std::optional<CounterRow> row = readCounter()) {
        counterCode_ = row->code;
        lastNumber_ = row->last;
    }
    store_.FechaDB();
}

std::optional<MemberRollNumbering::CounterRow> MemberRollNumbering::readCounter() {
    store_.openRecordSet(QStringLiteral("Select * from TBNumeracao"), CursorUse::List);
    RecordSet& rs = store_.rs();
    // Only the first row the store returns is read.
    if (rs.eof()) {
        return std::nullopt;
    }
    return CounterRow{rs.value(QStringLiteral("codigo")).toLongLong(),
                      rs.text(QStringLiteral("Numeracao"))};
}

// The draw is left as it was: when this registration's write is not kept (the file was in
// use), pressing Register again still finds the box showing the drawn proposal.
QString MemberRollNumbering::claim(const QString& shown) {
    const std::optional<qint64> drawn = readRollNumber(lastNumber_);
    const std::optional<qint64> typed = readRollNumber(shown);
    // The box still holds the proposal when it reads as the last drawn number plus one: drawn
    // "1.234", shown "1.235" or "1235". If another station has moved the counter to "1.240" since,
    // the member gets "1.241"; a typed "1.300" comes back unchanged.
    if (!drawn || !typed || *typed != *drawn + 1) {
        return shown;
    }
    const std::optional<CounterRow> row = readCounter();
    return row ? rollNumberAfter(row->last) : shown;
}

QString MemberRollNumbering::apuranumeracao() const {
    return rollNumberAfter(lastNumber_);
}

void MemberRollNumbering::issue(const QString& rollNumber) {
    const std::optional<qint64> number = readRollNumber(rollNumber);
    if (!number) {
        throw DbError(13, QStringLiteral("Tipos incompatíveis: o número de registro \"") +
                              rollNumber + QStringLiteral("\" não é um número"));
    }
    if (!counterCode_) {
        throw DbError(DbError::kNoCurrentRecord,
                      QStringLiteral("A tabela TBNumeracao não tem o registro do contador."));
    }
    store_.openRecordSet(QStringLiteral("Select * from TBNumeracao where codigo = ?"),
                         CursorUse::Lookup, {*counterCode_});
    RecordSet& rs = store_.rs();
    if (rs.eof()) {
        throw DbError(DbError::kNoCurrentRecord,
                      QStringLiteral("O registro do contador de TBNumeracao não existe mais."));
    }
    // lastNumber_ is not changed here; the next proposal comes from a fresh LoadNumeracao.
    rs.setField(1, *number);
    rs.update();
}

}  // namespace velorina
