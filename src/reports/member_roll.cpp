/*
 * Builds the church's member roll: members are read from TBMembros under an active, inactive or
 * all filter, each given a standing derived from its status flags, and ordered by name, roll
 * number and code. The ordered list then feeds both the printed report rows and the spreadsheet
 * lines, and per-place totals are derived from that same list, so the printout and the file always
 * agree. The church header for the printout is read separately from TbIgrejas. Both readers open
 * the store, walk its record set and close it before any sorting or formatting.
 */
#include "reports/member_roll.h"

#include "data/data_store.h"
#include "data/text_compare.h"
#include "reports/report_counts.h"
#include "reports/report_designer.h"

#include <algorithm>

namespace velorina {
namespace {

const QString kYes = QStringLiteral("SIM");
const QString kMainChurch = QStringLiteral("SEDE");

// True when the trimmed value equals the set marker under compareText, so padding around "SIM"
// still counts as set.
bool flagged(const QString& value, const QString& set) {
    return compareText(value.trimmed(), set) == 0;
}

// Keeps only the digits, so "1.234" gives 1234. A roll with no digits gives -1, which places it
// before any numbered roll when names tie.
qint64 rollNumberValue(const QString& roll) {
    QString digits;
    for (const QChar c : roll) {
        if (c.isDigit()) {
            digits += c;
        }
    }
    return digits.isEmpty() ? -1 : digits.toLongLong();
}

const QStringList kCaptions{QStringLiteral("Nº DO ROL"), QStringLiteral("NOME DO MEMBRO"),
                            QStringLiteral("CONGREGAÇÃO"), QStringLiteral("PROFESSO"),
                            QStringLiteral("SITUAÇÃO")};

}  // namespace

// The death flag is tested before Ativo, so a member marked active with falecido "1" still reads
// FALECIDO. An inactive member with both excluido and transferido set reads EXCLUÍDO, the first
// test that matches. Discipline is looked at only for active members.
QString standingOf(const QString& ativo, const QString& falecido, const QString& excluido,
                   const QString& transferido, const QString& rolSeparado,
                   const QString& disciplina) {
    if (flagged(falecido, QStringLiteral("1"))) {
        return QStringLiteral("FALECIDO");
    }
    if (!flagged(ativo, kYes)) {
        if (flagged(excluido, kYes)) {
            return QStringLiteral("EXCLUÍDO");
        }
        if (flagged(transferido, kYes)) {
            return QStringLiteral("TRANSFERIDO");
        }
        if (flagged(rolSeparado, kYes)) {
            return QStringLiteral("ROL SEPARADO");
        }
        return QStringLiteral("INATIVO");
    }
    return flagged(disciplina, QStringLiteral("1")) ? QStringLiteral("EM DISCIPLINA")
                                                    : QStringLiteral("ATIVO");
}

std::vector<RollMember> readRoll(DataStore& store, RollFilter filter) {
    QString sql = QStringLiteral(
        "Select Codigo, registro, Membro, OndeCongrega, Professo, Ativo, falecido, excluido, "
        "Transferido, RolSeparado, disciplina from TBMembros");
    if (filter == RollFilter::Active) {
        sql += QStringLiteral(" where Ativo = 'SIM'");
    } else if (filter == RollFilter::Inactive) {
        // The coalesce makes a NULL Ativo count as inactive; a bare comparison with NULL is never
        // true, so those rows would be dropped.
        sql += QStringLiteral(" where coalesce(Ativo, '') <> 'SIM'");
    }
    std::vector<RollMember> members;
    store.AbreDB();
    store.openRecordSet(sql, CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        RollMember member;
        // The indexes follow the select list above, so the two must change together.
        member.code = rs.value(0).toLongLong();
        member.roll = rs.text(1).trimmed();
        member.name = rs.text(2).trimmed();
        member.congregation = rs.text(3).trimmed();
        member.communicant = rs.text(4).trimmed();
        member.standing =
            standingOf(rs.text(5), rs.text(6), rs.text(7), rs.text(8), rs.text(9), rs.text(10));
        members.push_back(std::move(member));
    }
    // The store is closed before sorting, so nothing below touches the record set.
    store.FechaDB();

    // Each name's order key is built once here rather than inside every comparison of the sort.
    std::vector<TextOrderKey> keys;
    keys.reserve(members.size());
    for (const RollMember& member : members) {
        keys.push_back(textOrderKey(member.name));
    }
    std::vector<size_t> order(members.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Equal names fall back to the digits of the roll and then to the code. Because the code
    // differs between rows, the order is fully decided.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byName = compareOrderKeys(keys[a], keys[b]);
        if (byName != 0) {
            return byName < 0;
        }
        const qint64 rollA = rollNumberValue(members[a].roll);
        const qint64 rollB = rollNumberValue(members[b].roll);
        if (rollA != rollB) {
            return rollA < rollB;
        }
        return members[a].code < members[b].code;
    });
    // The members are moved out in sorted index order, which leaves the source vector's strings
    // empty; it is not read again.
    std::vector<RollMember> sorted;
    sorted.reserve(members.size());
    for (const size_t i : order) {
        sorted.push_back(std::move(members[i]));
    }
    return sorted;
}

std::vector<RollTotal> rollTotals(const std::vector<RollMember>& members) {
    std::vector<RollTotal> totals;
    for (const RollMember& member : members) {
        // Each member runs a linear search over the places found so far. Names equal under
        // compareText share one total, and that total keeps the spelling of the first member seen.
        auto place = std::find_if(totals.begin(), totals.end(), [&](const RollTotal& total) {
            return compareText(total.congregation, member.congregation) == 0;
        });
        if (place == totals.end()) {
            totals.push_back({member.congregation, 0, 0});
            place = totals.end() - 1;
        }
        ++place->members;
        if (flagged(member.communicant, kYes)) {
            ++place->communicants;
        }
    }
    // The main church sorts ahead of every other place; the rest follow by compareText, so an
    // empty congregation name is ordered with them.
    std::stable_sort(totals.begin(), totals.end(), [](const RollTotal& a, const RollTotal& b) {
        const bool mainA = compareText(a.congregation, kMainChurch) == 0;
        const bool mainB = compareText(b.congregation, kMainChurch) == 0;
        if (mainA != mainB) {
            return mainA;
        }
        return compareText(a.congregation, b.congregation) < 0;
    });
    return totals;
}

QString rollTitle(RollFilter filter) {
    // All, and any value outside the enum, reach the default after the switch.
    switch (filter) {
        case RollFilter::Active:
            return QStringLiteral("MEMBROS ATIVOS");
        case RollFilter::Inactive:
            return QStringLiteral("MEMBROS INATIVOS");
        case RollFilter::All:
            break;
    }
    return QStringLiteral("TODOS OS MEMBROS");
}

QString rollFileName(RollFilter filter) {
    switch (filter) {
        case RollFilter::Active:
            return QStringLiteral("rol-de-membros-ativos");
        case RollFilter::Inactive:
            return QStringLiteral("rol-de-membros-inativos");
        case RollFilter::All:
            break;
    }
    return QStringLiteral("rol-de-membros");
}

std::vector<StagingRow> rollReportRows(const ChurchHeader& header, RollFilter filter,
                                       const std::vector<RollMember>& members) {
    // Eight header rows: a blank, the four church names, a blank, the title, a blank.
    std::vector<StagingRow> rows{{QString()},          {header.nacional}, {header.sinodo},
                                 {header.presbiterio}, {header.igreja},   {QString()},
                                 {rollTitle(filter)},  {QString()}};
    rows.push_back(kCaptions);
    // One rule of underscores under each of the five captions.
    rows.push_back(
        {underscores(10), underscores(44), underscores(24), underscores(10), underscores(18)});
    for (const RollMember& member : members) {
        rows.push_back(
            {member.roll, member.name, member.congregation, member.communicant, member.standing});
    }
    rows.push_back({QString()});
    rows.push_back({QString(), QStringLiteral("TOTAIS"), QStringLiteral("MEMBROS"),
                    QStringLiteral("PROFESSOS"), QStringLiteral("NÃO PROFESSOS")});
    int all = 0;
    int communicants = 0;
    for (const RollTotal& total : rollTotals(members)) {
        // An empty place name would leave its totals row unlabelled, so it is printed as "(SEM
        // CONGREGAÇÃO)".
        const QString place =
            total.congregation.isEmpty() ? QStringLiteral("(SEM CONGREGAÇÃO)") : total.congregation;
        // Non-communicants are derived as members minus communicants; for example, 120 members
        // with 90 communicants print 30.
        rows.push_back({QString(), place, formatCount(total.members),
                        formatCount(total.communicants),
                        formatCount(total.members - total.communicants)});
        all += total.members;
        communicants += total.communicants;
    }
    rows.push_back({QString(), QStringLiteral("TOTAL DA IGREJA"), formatCount(all),
                    formatCount(communicants), formatCount(all - communicants)});
    return rows;
}

QStringList rollCsvHeaders() {
    // The same captions as the printout, so both outputs head their columns alike.
    return kCaptions;
}

std::vector<QStringList> rollCsvRows(const std::vector<RollMember>& members) {
    std::vector<QStringList> rows;
    rows.reserve(members.size());
    for (const RollMember& member : members) {
        rows.push_back(
            {member.roll, member.name, member.congregation, member.communicant, member.standing});
    }
    return rows;
}

ChurchHeader readChurchHeader(DataStore& store) {
    ChurchHeader header;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TbIgrejas"), CursorUse::List);
    // Only the first row is used. With no row, the header stays default-constructed and the
    // printout shows blank name lines.
    if (!store.rs().eof()) {
        RecordSet& rs = store.rs();
        header = {rs.text(QStringLiteral("Nacional")), rs.text(QStringLiteral("Sinodo")),
                  rs.text(QStringLiteral("Presbiterio")), rs.text(QStringLiteral("Igreja"))};
    }
    store.FechaDB();
    return header;
}

const ReportDesigner& designerDRRol() {
    // Built once on first call and shared afterwards. The five widths total 180, in the same
    // column order as the report rows.
    static const ReportDesigner designer{.name = QStringLiteral("DRRol"),
                                         .table = QStringLiteral("TBRelRol"),
                                         .caption = QStringLiteral("ROL DE MEMBROS"),
                                         .columns = {{QStringLiteral("Registro"), 18},
                                                     {QStringLiteral("Membro"), 74},
                                                     {QStringLiteral("OndeCongrega"), 40},
                                                     {QStringLiteral("Professo"), 20},
                                                     {QStringLiteral("Situacao"), 28}},
                                         .fileName = QStringLiteral("rol-de-membros")};
    return designer;
}

}  // namespace velorina
