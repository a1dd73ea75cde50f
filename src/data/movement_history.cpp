/*
 * Derives a member's movement history from the flags and dates on his roll record, and writes such
 * rows into TBMovimentos. historyFromRoll builds the rows for one member's RollFacts;
 * rollFactsExcept reads those facts from TBMembros for every member not skipped;
 * fillMissingHistory joins the two and adds rows only for members who have no admission row yet.
 * insertHistoryRow adds one row through the DataStore's record set instead. Yes/no flags count
 * only "SIM" (case and spaces ignored), while the death and discipline flags count only the text
 * "1".
 */
#include "data/movement_history.h"

#include "data/brazilian_format.h"
#include "data/connection.h"
#include "data/data_store.h"

#include <QDate>
#include <QSet>

#include <array>
#include <map>

namespace velorina {
namespace {

const QString kYes = QStringLiteral("SIM");
const QString kNo = QStringLiteral("NÃO");

// Anything but SIM, including empty text or NÃO, counts as no.
bool yes(const QString& flag) {
    return flag.trimmed().compare(kYes, Qt::CaseInsensitive) == 0;
}

// A date that does not parse leaves the year empty.
QString yearOfText(const QString& date) {
    const QDate parsed = parseShortDate(date.trimmed());
    return parsed.isValid() ? QString::number(parsed.year()) : QString();
}

// Date and minute are trimmed, communicant is written as SIM or NÃO, and every row is marked as
// coming from the roll.
HistoryRow fromRoll(const RollFacts& member, const QString& kind, const QString& date,
                    const QString& minute, bool communicant) {
    HistoryRow row;
    row.member = member.member;
    row.kind = kind;
    row.date = date.trimmed();
    row.minute = minute.trimmed();
    row.year = yearOfText(date);
    row.communicant = communicant ? kYes : kNo;
    row.source = history::kFromRoll;
    return row;
}

}  // namespace

std::vector<HistoryRow> historyFromRoll(const RollFacts& member) {
    std::vector<HistoryRow> rows;
    // An empty admission date falls back to the registration date.
    const QString admitted =
        member.dataAdmissao.trimmed().isEmpty() ? member.dataCadastro : member.dataAdmissao;
    const QDate admittedOn = parseShortDate(admitted.trimmed());
    const QDate professedOn = parseShortDate(member.dataProfesso.trimmed());
    // A profession of faith dated after the admission was made here; one dated before it (or
    // with the admission undated) came with the member.
    const bool professedHere =
        professedOn.isValid() && admittedOn.isValid() && professedOn >= admittedOn;
    // Admitted 10/03/2015 and professed 05/06/2018: the admission row is NÃO, a profession row
    // follows, and the later rows are SIM. Professed in 1990: the admission row is already SIM and
    // there is no profession row.
    bool communicant = yes(member.professo) && !professedHere;

    HistoryRow admission =
        fromRoll(member, history::kAdmission, admitted, member.ataArrolamento, communicant);
    admission.form = member.formaAdmissao.trimmed();
    rows.push_back(admission);
    if (professedHere) {
        rows.push_back(
            fromRoll(member, history::kProfession, member.dataProfesso, member.ataProfesso, false));
        communicant = true;
    }
    bool left = false;
    // A transfer needs both the flag and a date; one without the other adds no row.
    if (yes(member.transferido) && !member.dataTransferecia.trimmed().isEmpty()) {
        HistoryRow transfer = fromRoll(member, history::kTransfer, member.dataTransferecia,
                                       member.ataTransferencia, communicant);
        transfer.church = member.destino.trimmed();
        rows.push_back(transfer);
        left = true;
    }
    const bool separateRoll = yes(member.rolSeparado);
    if (separateRoll && !member.dataRol.trimmed().isEmpty()) {
        rows.push_back(
            fromRoll(member, history::kSeparateRoll, member.dataRol, member.ataRol, communicant));
        left = true;
    }
    const bool deceased = member.falecido.trimmed() == u"1";
    const bool hasExclusionDate = !member.dataExclusao.trimmed().isEmpty();
    // Death, exclusion and discipline share the exclusion date and exclude one another, in that
    // order of precedence; discipline alone does not count as leaving.
    if (deceased && hasExclusionDate) {
        rows.push_back(
            fromRoll(member, history::kDeath, member.dataExclusao, QString(), communicant));
        left = true;
    } else if (yes(member.excluido) && hasExclusionDate) {
        rows.push_back(fromRoll(
            member, separateRoll ? history::kExclusionFromSeparateRoll : history::kExclusion,
            member.dataExclusao, member.ataExclusao, communicant));
        left = true;
    } else if (member.disciplina.trimmed() == u"1" && hasExclusionDate) {
        rows.push_back(fromRoll(member, history::kDiscipline, member.dataExclusao,
                                member.ataDisciplina, communicant));
    }
    bool isYear = false;
    const int year = member.ano.trimmed().toInt(&isYear);
    // Reactivation needs a departure row, Ativo at SIM and Ano as a whole number: Ano "2019" dates
    // it 31/12/2019.
    if (left && yes(member.ativo) && isYear) {
        HistoryRow back = fromRoll(member, history::kReactivation,
                                   formatShortDate(QDate(year, 12, 31)), QString(), communicant);
        rows.push_back(back);
    }
    return rows;
}

namespace {

// The set rows are added through: it selects none.
void openForAdding(DataStore& store) {
    store.openRecordSet(QStringLiteral("Select * from TBMovimentos where Codigo = 0"),
                        CursorUse::Lookup);
}

void addRow(RecordSet& rs, const HistoryRow& row) {
    // A null text is written as an empty string; CodigoMembro is set directly from the number.
    const auto set = [&rs](const QString& column, const QString& text) {
        rs.setField(column, text.isNull() ? QStringLiteral("") : text);
    };
    rs.addNew();
    rs.setField(QStringLiteral("CodigoMembro"), row.member);
    set(QStringLiteral("Tipo"), row.kind);
    set(QStringLiteral("Forma"), row.form);
    set(QStringLiteral("Data"), row.date);
    set(QStringLiteral("Ata"), row.minute);
    set(QStringLiteral("Ano"), row.year);
    set(QStringLiteral("Igreja"), row.church);
    set(QStringLiteral("Comungante"), row.communicant);
    set(QStringLiteral("Registrado"), row.recorded);
    set(QStringLiteral("Fonte"), row.source);
    rs.update();
}

// The members named by the first column of what sql selects.
QSet<qint64> membersOf(Connection& connection, const QString& sql, const QVariantList& params) {
    // Each value is read as a 64-bit number, and duplicates collapse in the set.
    QSet<qint64> members;
    Statement statement = connection.prepare(sql);
    statement.bind(params);
    while (statement.step()) {
        members.insert(statement.value(0).toLongLong());
    }
    return members;
}

// What the roll holds of every member not in skip, in the order of their codes. A column an
// older file lacks reads as empty; the server gives the names in lower case.
std::vector<RollFacts> rollFactsExcept(Connection& connection, const QSet<qint64>& skip) {
    Statement statement =
        connection.prepare(QStringLiteral("SELECT * FROM TBMembros ORDER BY Codigo"));
    statement.bind({});
    std::map<QString, int> positions;
    for (int column = 0; column < statement.columnCount(); ++column) {
        // Lower-casing the names lets the lookups below match whatever case the server gives; a
        // missing column leaves position -1 and its text empty.
        positions.emplace(statement.columnName(column).toLower(), column);
    }
    const auto position = [&positions](const char16_t* column) {
        const auto found = positions.find(QString::fromUtf16(column).toLower());
        return found == positions.end() ? -1 : found->second;
    };
    const int code = position(u"Codigo");
    // The order of this array must match the field order of RollFacts used in the push_back below.
    const std::array<int, 22> columns{position(u"FormaAdmissao"),    position(u"DataAdmissao"),
                                      position(u"dataCadastro"),     position(u"AtaArrolamento"),
                                      position(u"Professo"),         position(u"DataProfesso"),
                                      position(u"AtaProfesso"),      position(u"Ativo"),
                                      position(u"Transferido"),      position(u"DataTransferecia"),
                                      position(u"AtaTransferencia"), position(u"Destino"),
                                      position(u"excluido"),         position(u"falecido"),
                                      position(u"DataExclusão"),     position(u"AtaExclusão"),
                                      position(u"RolSeparado"),      position(u"DataRol"),
                                      position(u"AtaRol"),           position(u"disciplina"),
                                      position(u"AtaDisciplina"),    position(u"Ano")};
    std::vector<RollFacts> members;
    while (statement.step()) {
        const qint64 member = statement.value(code).toLongLong();
        if (skip.contains(member)) {
            continue;
        }
        std::array<QString, 22> texts;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] >= 0) {
                const QVariant value = statement.value(columns[i]);
                // A double is written with up to 15 significant digits, so 2019.0 becomes "2019".
                texts[i] = value.typeId() == QMetaType::Double
                               ? QString::number(value.toDouble(), 'g', 15)
                               : value.toString();
            }
        }
        members.push_back({member,    texts[0],  texts[1],  texts[2],  texts[3],  texts[4],
                           texts[5],  texts[6],  texts[7],  texts[8],  texts[9],  texts[10],
                           texts[11], texts[12], texts[13], texts[14], texts[15], texts[16],
                           texts[17], texts[18], texts[19], texts[20], texts[21]});
    }
    return members;
}

// One member without an admission row. The history has no index by member, so the two
// columns are set against each other whole (sorted once each) rather than the history
// being searched once per member, which at a hundred thousand members takes minutes.
const QString kMissingAdmission = QStringLiteral(
    "SELECT Codigo FROM TBMembros EXCEPT SELECT CodigoMembro FROM TBMovimentos WHERE Tipo = ? "
    "LIMIT 1");

}  // namespace

void insertHistoryRow(DataStore& store, const HistoryRow& row) {
    // addRow writes through store.rs(), so the TBMovimentos set must be opened first.
    openForAdding(store);
    addRow(store.rs(), row);
}

bool historyLacksAdmissions(Connection& connection) {
    // The query stops at the first member without an admission row, so one is enough to return
    // true.
    return !membersOf(connection, kMissingAdmission, {history::kAdmission}).isEmpty();
}

int fillMissingHistory(Connection& connection, const QString& recorded) {
    // Members who already have an admission row are left out altogether.
    const QSet<qint64> admitted = membersOf(
        connection, QStringLiteral("SELECT DISTINCT CodigoMembro FROM TBMovimentos WHERE Tipo = ?"),
        {history::kAdmission});
    const std::vector<RollFacts> members = rollFactsExcept(connection, admitted);
    if (members.empty()) {
        return 0;
    }
    // Members with any row at all get only their admission, computed from the roll.
    const QSet<qint64> withRows =
        membersOf(connection, QStringLiteral("SELECT DISTINCT CodigoMembro FROM TBMovimentos"), {});
    Statement insert = connection.prepare(QStringLiteral(
        "INSERT INTO TBMovimentos (CodigoMembro, Tipo, Forma, Data, Ata, Ano, Igreja, "
        "Comungante, Registrado, Fonte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const auto text = [](const QString& value) {
        return value.isNull() ? QStringLiteral("") : value;
    };
    int added = 0;
    for (const RollFacts& member : members) {
        std::vector<HistoryRow> rows = historyFromRoll(member);
        // The movements already recorded for him stand: only his admission is added.
        if (withRows.contains(member.member)) {
            // The admission is always the first row of historyFromRoll, so resize(1) keeps exactly
            // it.
            rows.resize(1);
        }
        for (const HistoryRow& row : rows) {
            // One prepared statement serves every row; reset clears it before the next bind.
            insert.reset();
            insert.bind({row.member, text(row.kind), text(row.form), text(row.date),
                         text(row.minute), text(row.year), text(row.church), text(row.communicant),
                         text(recorded), text(row.source)});
            // An INSERT yields no rows, so step is repeated until it reports done.
            while (insert.step()) {
            }
            // The count is of rows added, not of members.
            ++added;
        }
    }
    return added;
}

}  // namespace velorina
