/*
 * Turns the rows of the console's lists into the staging rows of each report, one text per printed
 * column. Every list report has the same shape: the church header block, one or more title rows,
 * two empty rows, the column captions, a row of underscore rules, then one row per list row with
 * chosen sub-items. Which sub-item goes in which column is fixed per report here and must match
 * the positions the list loaders put them in. The record sheet instead prints label and value
 * pairs, then a block of movements per member.
 */
#include "reports/report_rows.h"

#include "data/history_lines.h"

namespace velorina {
namespace {

// QStringList::value gives empty text for an index past the end, so a list row shorter than
// expected prints blank cells instead of failing.
QString cell(const QStringList& row, int subItem) {
    return row.value(subItem);
}

// The header block every report starts with.
std::vector<StagingRow> headerBlock(const ChurchHeader& header) {
    return {{QString()},          {header.nacional}, {header.sinodo},
            {header.presbiterio}, {header.igreja},   {QString()}};
}

}  // namespace

QString underscores(int count) {
    return QString(count, u'_');
}

std::vector<StagingRow> birthdayReportRows(const ChurchHeader& header, const QString& month,
                                           const std::vector<QStringList>& listRows) {
    // Sub-items 1, 2, 4, 5 and 6 are the name, mobile, congregation, day and month; both birthday
    // list layouts keep them at these positions.
    std::vector<StagingRow> rows = headerBlock(header);
    // With no month chosen the list holds the whole year.
    rows.push_back({month.isEmpty() ? QStringLiteral("ANIVERSARIANTES DE JANEIRO A DEZEMBRO")
                                    : QStringLiteral("ANIVERSARIANTES DO MÊS DE ") + month});
    rows.push_back({QString()});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("NOME"), QStringLiteral("CELULAR"), QStringLiteral("CONGREGA"),
                    QStringLiteral("DIA"), QStringLiteral("MÊS")});
    // One rule cell per caption, so the rule row has the same five columns as the captions.
    rows.push_back(
        {underscores(36), underscores(40), underscores(46), underscores(49), underscores(50)});
    for (const QStringList& item : listRows) {
        rows.push_back({cell(item, 1), cell(item, 2), cell(item, 4), cell(item, 5), cell(item, 6)});
    }
    return rows;
}

std::vector<StagingRow> weddingReportRows(const ChurchHeader& header, const QString& month,
                                          const std::vector<QStringList>& listRows) {
    std::vector<StagingRow> rows = headerBlock(header);
    // The title takes one row for all months and a second row "DO MÊS DE …" when a month is
    // chosen, so every row after it moves down by one.
    rows.push_back({QStringLiteral("ANIVERSÁRIOS DE CASAMENTO")});
    if (!month.isEmpty()) {
        rows.push_back({QStringLiteral("DO MÊS DE ") + month});
    }
    rows.push_back({QString()});
    rows.push_back({QString()});
    // "CASAL" has no caption of its own over the second column, which holds the spouse: the couple
    // reads across both.
    rows.push_back({QStringLiteral("CASAL"), QString(), QStringLiteral("ONDE CONGREGA"),
                    QStringLiteral("DIA"), QStringLiteral("MÊS")});
    rows.push_back(
        {underscores(49), underscores(40), underscores(46), underscores(49), underscores(50)});
    for (const QStringList& item : listRows) {
        // Sub-item 9 is the spouse and 10 and 11 are the wedding day and month, which the wedding
        // list layout adds after the birthday columns.
        rows.push_back(
            {cell(item, 1), cell(item, 9), cell(item, 4), cell(item, 10), cell(item, 11)});
    }
    return rows;
}

std::vector<StagingRow> memberListReportRows(const ChurchHeader& header,
                                             const QString& congregation, const QString& total,
                                             const std::vector<QStringList>& listRows) {
    std::vector<StagingRow> rows = headerBlock(header);
    // With no congregation there is no congregation row, and the total row comes right after the
    // header block.
    if (!congregation.isEmpty()) {
        rows.push_back({QStringLiteral("CONGREGAÇÃO: ") + congregation});
    }
    rows.push_back({QStringLiteral("Total de Membros: ") + total});
    rows.push_back({QString()});
    rows.push_back({QString()});
    if (!congregation.isEmpty()) {
        // The title names the congregation, so its column is left out.
        rows.push_back({QStringLiteral("NOME DO MEMBRO"), QStringLiteral("ONDE MORA"),
                        QStringLiteral("CELULAR"), QStringLiteral("PROFESSO?")});
        // Four rules for four captions; sub-item 3, the congregation, is skipped in the rows
        // below.
        rows.push_back({underscores(47), underscores(38), underscores(32), underscores(34)});
        for (const QStringList& item : listRows) {
            rows.push_back({cell(item, 1), cell(item, 2), cell(item, 4), cell(item, 5)});
        }
        return rows;
    }
    // Without a congregation the list mixes places, so the five-column layout shows each member's
    // congregation from sub-item 3.
    rows.push_back({QStringLiteral("NOME DO MEMBRO"), QStringLiteral("ONDE MORA"),
                    QStringLiteral("CONGREGA"), QStringLiteral("CELULAR"),
                    QStringLiteral("PROFESSO?")});
    rows.push_back(
        {underscores(46), underscores(43), underscores(37), underscores(44), underscores(49)});
    for (const QStringList& item : listRows) {
        rows.push_back({cell(item, 1), cell(item, 2), cell(item, 3), cell(item, 4), cell(item, 5)});
    }
    return rows;
}

std::vector<StagingRow> attendanceReportRows(const ChurchHeader& header,
                                             const AssemblyDetails& assembly,
                                             const std::vector<QStringList>& listRows) {
    std::vector<StagingRow> rows = headerBlock(header);
    // Each label ends with two spaces before its value, e.g. "ATA Nº  12".
    rows.push_back({QStringLiteral("ATA Nº  ") + assembly.minutes});
    rows.push_back({QStringLiteral("DATA DA ASSEMBLÉIA:  ") + assembly.date});
    rows.push_back({QStringLiteral("TOTAL DE MEMBROS:  ") + assembly.members});
    rows.push_back({QStringLiteral("QUÓRUM NECESSÁRIO:  ") + assembly.quorum});
    rows.push_back({QString()});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("NOME DO MEMBRO"), QStringLiteral("ASSINATURA")});
    rows.push_back({underscores(50), underscores(49)});
    // Built once and given to every member: the second column is a blank on which to sign, not
    // data.
    const QString signatureLine = underscores(81);
    for (const QStringList& item : listRows) {
        rows.push_back({cell(item, 1), signatureLine});
    }
    return rows;
}

namespace {

// The record sheet's labels and the sub-item each shows; 0 marks the birth date, which
// is composed, and spouse marks the one label the blank sheet leaves out.
struct SheetLine {
    const char16_t* label;
    int subItem;
    bool spouse = false;
};

constexpr int kBirthDate = 0;

// The table is built on the first call and kept, so every call returns the same vector in the same
// order, the order the sheet prints.
const std::vector<SheetLine>& sheetLines() {
    static const std::vector<SheetLine> lines{
        {u"NOME DO MEMBRO:", 1},
        {u"SEXO: (M=MASCULINO / F=FEMININO):", 22},
        {u"NOME DO PAI:", 5},
        {u"NOME DA MÃE:", 6},
        {u"NATURALIDADE:", 21},
        {u"NACIONALIDADE:", 16},
        {u"DATA DE NASCIMENTO:", kBirthDate},
        {u"PROFISSÃO:", 14},
        {u"ALFABETIZAÇÃO:", 15},
        {u"ESTADO CIVIL:", 7},
        {u"CÔNJUGE:", 24, true},
        {u"ENDEREÇO: RUA:", 8},
        {u"BAIRRO:", 9},
        {u"CIDADE:", 10},
        {u"TELEFONE:", 11},
        {u"CELULAR:", 12},
        {u"E.MAIL:", 13},
        {u"MEMBRO PROFESSO?::", 17},
        {u"ONDE CONGREGA:", 18},
        {u"DATA DO CADASTRO:", 19},
        {u"NÚMERO DO REGISTRO:", 20},
        {u"NÚMERO DA ATA DE ARROLAMENTO:", 23},
        {u"FORMA DE ADMISSÃO:", 25},
        {u"DATA DE ADMISSÃO:", 26},
    };
    return lines;
}

// Unlike the list reports, the record sheet puts a rule of underscores under the church names, and
// then one empty row.
std::vector<StagingRow> sheetHeader(const ChurchHeader& header) {
    return {{QString()},     {header.nacional}, {header.sinodo}, {header.presbiterio},
            {header.igreja}, {underscores(88)}, {QString()}};
}

}  // namespace

std::vector<StagingRow> recordSheetRows(const ChurchHeader& header,
                                        const std::vector<QStringList>& members,
                                        const QString& birthDay, const QString& birthMonth,
                                        const std::vector<std::vector<HistoryRow>>& histories) {
    std::vector<StagingRow> rows = sheetHeader(header);
    // Rows are label-major: with two namesakes A and B the sheet prints "NOME DO MEMBRO:" for A,
    // then for B, then "SEXO: …" for A, then for B, and so on.
    for (const SheetLine& line : sheetLines()) {
        const QString label = QString::fromUtf16(line.label);
        // Each label is printed for every member of the chosen name before the next label.
        for (const QStringList& member : members) {
            // The day and month are the same two values for every member on the sheet, while the
            // year is each member's own sub-item 4, e.g. "12 de MARÇO de 1980".
            const QString value = line.subItem == kBirthDate
                                      ? birthDay + QStringLiteral(" de ") + birthMonth +
                                            QStringLiteral(" de ") + cell(member, 4)
                                      : cell(member, line.subItem);
            rows.push_back({label, value});
        }
    }
    // The movements: the date and what happened on the left; the minute and the church on
    // the right. Namesakes each get their own block, under their name and their place in the
    // order of the values above.
    for (size_t i = 0; i < histories.size() && i < members.size(); ++i) {
        rows.push_back({QString()});
        // With several members the heading names whose block this is, e.g. "JOÃO (2º)" for the
        // second namesake; with one member the right cell stays empty.
        rows.push_back({QStringLiteral("MOVIMENTAÇÕES:"),
                        members.size() > 1 ? cell(members[i], 1) + QStringLiteral(" (") +
                                                 QString::number(i + 1) + QStringLiteral("º)")
                                           : QString()});
        // An empty history still gets its heading and one row saying nothing was recorded.
        if (histories[i].empty()) {
            rows.push_back({QStringLiteral("NENHUMA MOVIMENTAÇÃO REGISTRADA")});
        }
        for (const HistoryRow& movement : histories[i]) {
            // The right cell joins the parts present: "ATA Nº 12 - <church>", one of them alone,
            // or empty text when both are missing.
            QStringList details;
            if (!movement.minute.isEmpty()) {
                details << QStringLiteral("ATA Nº ") + movement.minute;
            }
            if (!movement.church.isEmpty()) {
                details << historyChurchText(movement);
            }
            // The left cell is the date, two spaces and the kind of movement, or only the kind
            // when no date was recorded.
            rows.push_back(
                {(movement.date.isEmpty() ? QString() : movement.date + QStringLiteral("  ")) +
                     historyKindText(movement),
                 details.join(QStringLiteral(" - "))});
        }
    }
    return rows;
}

// Every label but the spouse's gets a blank of 38 underscores, so the blank sheet has 23 label
// rows under the header.
std::vector<StagingRow> blankRecordSheetRows(const ChurchHeader& header) {
    std::vector<StagingRow> rows = sheetHeader(header);
    const QString blank = underscores(38);
    for (const SheetLine& line : sheetLines()) {
        if (!line.spouse) {
            rows.push_back({QString::fromUtf16(line.label), blank});
        }
    }
    return rows;
}

}  // namespace velorina
