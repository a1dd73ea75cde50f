/*
 * Builds the rows of the church's printed lists, one StagingRow per printed line, from the text
 * rows of an on-screen list whose position 1 holds the name. Every builder starts from churchRows,
 * then adds blank rows, a title, a caption row, often a row of underscores, and one row per list
 * item. The widths passed to underscores differ between layouts and between columns. Nothing here
 * reads the database: the header and the list rows come from the caller, and the result is plain
 * data for a report to print.
 */
#include "reports/church_list_rows.h"

namespace velorina {
namespace {

// The empty row and the church's four names that open every list.
std::vector<StagingRow> churchRows(const ChurchHeader& header) {
    // A row with one empty text prints as a blank line; the four names follow in the order
    // nacional, sinodo, presbiterio, igreja.
    return {{QString()}, {header.nacional}, {header.sinodo}, {header.presbiterio}, {header.igreja}};
}

// A preview row's sub-items, by position (the item text, position 0, is the code).
StagingRow cells(const QStringList& item, std::initializer_list<int> positions) {
    // Missing positions give empty texts, since QStringList::value returns a default string past
    // the end, so a short item still yields one cell per requested position.
    StagingRow row;
    for (const int position : positions) {
        row << item.value(position);
    }
    return row;
}

}  // namespace

std::vector<StagingRow> tithesReportRows(const ChurchHeader& header, const QString& place,
                                         const std::vector<QStringList>& listRows) {
    std::vector<StagingRow> rows = churchRows(header);
    rows.push_back({QString()});
    // Only the exact text "SEDE" gets the short title; any other place, including an empty one, is
    // named as a congregation.
    rows.push_back({place == u"SEDE" ? QStringLiteral("DÍZIMOS DA ") + place
                                     : QStringLiteral("DÍZIMOS DA CONGREGAÇÃO ") + place});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("NOME DO MEMBRO"), QStringLiteral("DÍZIMOS"),
                    QStringLiteral("OFERTAS"), QStringLiteral("TOTAL")});
    // The underscore row sits under the captions; member rows then reuse the three right-hand
    // widths (30, 29, 25) so the lines to fill in by hand line up under DÍZIMOS, OFERTAS and
    // TOTAL.
    rows.push_back({underscores(50), underscores(30), underscores(29), underscores(25)});
    for (const QStringList& item : listRows) {
        // Only the name (position 1) is taken from the item; the amounts are left as lines to be
        // written on the paper.
        rows.push_back({item.value(1), underscores(30), underscores(29), underscores(25)});
    }
    rows.push_back({QString()});
    // Five spare rows are always added, with a 37-wide first line in place of a name.
    for (int spare = 0; spare < 5; ++spare) {
        rows.push_back({underscores(37), underscores(30), underscores(29), underscores(25)});
    }
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("TOTAIS"), underscores(30), underscores(29), underscores(25)});
    rows.push_back({QString()});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("ASSINATURAS DOS DIÁCONOS"), underscores(30), underscores(29)});
    return rows;
}

std::vector<StagingRow> exPastorReportRows(const ChurchHeader& header,
                                           const std::vector<QStringList>& listRows) {
    std::vector<StagingRow> rows = churchRows(header);
    rows.push_back({QString()});
    rows.push_back({QString()});
    // Unlike pastorReportRows, this list has a spaced-out title and puts a blank row rather than
    // an underscore row under its captions.
    rows.push_back({QStringLiteral("E X  -  P A S T O R E S")});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("NOME DO PASTOR"), QStringLiteral("CAMPO"),
                    QStringLiteral("TITULARIDADE"), QStringLiteral("PRIMEIRO ANO"),
                    QStringLiteral("ÚLTIMO ANO")});
    rows.push_back({QString()});
    for (const QStringList& item : listRows) {
        rows.push_back(cells(item, {1, 2, 3, 4, 5}));
    }
    return rows;
}

std::vector<StagingRow> inactiveReportRows(const ChurchHeader& header, InactiveList kind,
                                           const std::vector<QStringList>& listRows) {
    struct Layout {
        const char16_t* title;
        const char16_t* dateCaption;
    };
    // Each kind's title and date caption; Deceased shares Excluded's date caption. at() throws
    // std::out_of_range for a kind missing from this map.
    static const std::map<InactiveList, Layout> layouts{
        {InactiveList::Transferred,
         {u"M E M B R O S   T R A N S F E R I D O S", u"DATA TRANSFERÊNCIA"}},
        {InactiveList::Excluded, {u"M E M B R O S   E X C L U Í D O S", u"DATA EXCLUSÃO"}},
        {InactiveList::SeparateRoll,
         {u"M E M B R O S   R O L   S E P A R A D O", u"DATA ROL SEPARADO"}},
        {InactiveList::Deceased, {u"M E M B R O S   F A L E C I D O S", u"DATA EXCLUSÃO"}},
        {InactiveList::Discipline,
         {u"M E M B R O S   E M  D I S C I P L I N A", u"DATA DISCIPLINA"}},
    };
    const Layout& layout = layouts.at(kind);
    // Only the transferred list gets the extra blank row before the title, the DESTINO caption and
    // a fourth cell from position 4.
    const bool transferred = kind == InactiveList::Transferred;
    std::vector<StagingRow> rows = churchRows(header);
    if (transferred) {
        rows.push_back({QString()});
    }
    rows.push_back({QString::fromUtf16(layout.title)});
    rows.push_back({QString()});
    StagingRow caption{QStringLiteral("NOME DO MEMBRO"), QString::fromUtf16(layout.dateCaption),
                       QStringLiteral("Nº. ATA")};
    if (transferred) {
        caption << QStringLiteral("DESTINO");
    }
    rows.push_back(caption);
    for (const QStringList& item : listRows) {
        rows.push_back(transferred ? cells(item, {1, 2, 3, 4}) : cells(item, {1, 2, 3}));
    }
    return rows;
}

QString inactiveListFileName(InactiveList kind) {
    // Discipline, and any value outside the listed cases, reach the return after the switch.
    switch (kind) {
        case InactiveList::Transferred:
            return QStringLiteral("membros-transferidos");
        case InactiveList::Excluded:
            return QStringLiteral("membros-excluidos");
        case InactiveList::SeparateRoll:
            return QStringLiteral("membros-rol-separado");
        case InactiveList::Deceased:
            return QStringLiteral("membros-falecidos");
        case InactiveList::Discipline:
            break;
    }
    return QStringLiteral("membros-em-disciplina");
}

std::vector<StagingRow> officerReportRows(const ChurchHeader& header, const QString& office,
                                          const std::vector<QStringList>& listRows) {
    std::vector<StagingRow> rows = churchRows(header);
    rows.push_back({QString()});
    if (!office.isEmpty()) {
        rows.push_back({QStringLiteral("OFICIAL: ") + office});
    }
    rows.push_back({QString()});
    rows.push_back({QString()});
    if (!office.isEmpty() && office != u"TODOS") {
        rows.push_back({QStringLiteral("NOME DO OFICIAL"), QStringLiteral("ONDE CONGREGA"),
                        QStringLiteral("MANDATO ATÉ")});
        rows.push_back({underscores(41), underscores(34), underscores(34)});
        for (const QStringList& item : listRows) {
            // Position 2 is skipped here; in the full layout below it fills the CARGO ELEITO
            // column.
            rows.push_back(cells(item, {1, 3, 4}));
        }
        return rows;
    }
    rows.push_back({QStringLiteral("NOME DO OFICIAL"), QStringLiteral("CARGO ELEITO"),
                    QStringLiteral("ONDE CONGREGA"), QStringLiteral("MANDATO ATÉ")});
    rows.push_back({underscores(31), underscores(29), underscores(32), underscores(35)});
    for (const QStringList& item : listRows) {
        rows.push_back(cells(item, {1, 2, 3, 4}));
    }
    return rows;
}

std::vector<StagingRow> pastorReportRows(const ChurchHeader& header,
                                         const std::vector<QStringList>& listRows) {
    std::vector<StagingRow> rows = churchRows(header);
    // Three blank rows, and then an underscore row under the captions, where exPastorReportRows
    // has a title and a blank row.
    rows.push_back({QString()});
    rows.push_back({QString()});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("NOME DO PASTOR"), QStringLiteral("CAMPO"),
                    QStringLiteral("TITULARIDADE"), QStringLiteral("PRIMEIRO ANO"),
                    QStringLiteral("ÚLTIMO ANO")});
    rows.push_back(
        {underscores(39), underscores(38), underscores(34), underscores(34), underscores(34)});
    for (const QStringList& item : listRows) {
        rows.push_back(cells(item, {1, 2, 3, 4, 5}));
    }
    return rows;
}

}  // namespace velorina
