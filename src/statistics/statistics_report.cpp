/*
 * Turns a year's sheet figures into two tables: the printed report, as rows of up to three texts,
 * and the export, as one row per field. Both walk the StatisticsSheet sections in the same order:
 * blocks, lines beside the blocks, totals, societies, other data, Sunday school and comments. The
 * report trims each figure and shows a blank writing line for a missing one, and wraps the
 * comments by word. The export compares each shown figure with the counted one to name its origin.
 * The designer and churchNames supply the printed table and its header.
 */
#include "statistics/statistics_report.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "reports/report_designer.h"
#include "statistics/statistics_sheet.h"

namespace velorina {
namespace {

// A blank figure: a short line to write the figure on by hand.
const QString kBlankFigure(6, u'_');
// The widest comment line the printed sheet takes before it wraps.
constexpr int kCommentWidth = 95;

// A field that is absent, or holds only whitespace, prints as six underscores, so the paper sheet
// keeps a place to write the figure in.
QString figure(const SheetFigures& figures, const QString& field) {
    const auto found = figures.find(field);
    const QString value = found == figures.end() ? QString() : found->second.trimmed();
    return value.isEmpty() ? kBlankFigure : value;
}

// Each line becomes its caption followed by the figures of its fields in order, so a line of two
// fields fills the caption, men's and women's columns of the row.
void addLines(std::vector<QStringList>& rows, const std::vector<SheetLine>& lines,
              const SheetFigures& figures) {
    for (const SheetLine& line : lines) {
        QStringList row{line.caption};
        for (const QString& field : line.fields) {
            row << figure(figures, field);
        }
        rows.push_back(row);
    }
}

// The comments' lines, each wrapped between words to the printed width.
QStringList commentLines(const QString& comments) {
    QStringList lines;
    // Each newline starts a new paragraph that is wrapped on its own, and an empty paragraph
    // yields an empty line, which keeps blank lines typed inside the comments.
    for (const QString& paragraph : comments.split(u'\n')) {
        QString line;
        // SkipEmptyParts collapses runs of spaces, so the words are joined again with single
        // spaces.
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            // A line breaks only when it already holds a word. With 90 characters on the line and
            // a word of 5, 90 + 1 + 5 = 96 exceeds 95, so the word starts a new line. A single
            // word longer than 95 characters stays whole on a line of its own.
            if (!line.isEmpty() && line.size() + 1 + word.size() > kCommentWidth) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    // Drops the empty lines left by trailing newlines, so an empty comments text gives no lines at
    // all.
    while (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

}  // namespace

const ReportDesigner& designerDREstatistica() {
    // Built once, on the first call, and shared by every later call. Its three columns match the
    // three texts each report row holds.
    static const ReportDesigner designer{
        QStringLiteral("DREstatistica"),
        QStringLiteral("TBRelEstatistica"),
        QStringLiteral("ESTATÍSTICAS PARA O PRESBITÉRIO"),
        1,
        {{QStringLiteral("Item"), 110}, {QStringLiteral("Masc"), 35}, {QStringLiteral("Fem"), 35}}};
    return designer;
}

QStringList churchNames(DataStore& store) {
    // Starts with four empty names, so a database with no TbIgrejas row still gives the header its
    // four lines.
    QStringList names{QString(), QString(), QString(), QString()};
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TbIgrejas"), CursorUse::List);
    // Each row read overwrites the names, so when the table has several rows the last one read is
    // the one printed.
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        names = {rs.text(QStringLiteral("Nacional")), rs.text(QStringLiteral("Sinodo")),
                 rs.text(QStringLiteral("Presbiterio")), rs.text(QStringLiteral("Igreja"))};
    }
    store.FechaDB();
    return names;
}

std::vector<QStringList> statisticsReportRows(const QStringList& church, const QString& year,
                                              const SheetFigures& figures, const QDate& printed) {
    std::vector<QStringList> rows{{QString()}};
    for (const QString& name : church) {
        rows.push_back({name});
    }
    rows.push_back({QString()});
    rows.push_back({StatisticsSheet::kCaption + QStringLiteral(" - Ano: ") + year});
    QString group;
    for (const SheetBlock& block : StatisticsSheet::blocks()) {
        // Starts from an empty group, so a heading is printed only when the group changes.
        // Consecutive blocks of one group share one heading.
        if (block.group != group) {
            group = block.group;
            rows.push_back({QString()});
            rows.push_back({group});
        }
        rows.push_back({block.caption, StatisticsSheet::kMale, StatisticsSheet::kFemale});
        addLines(rows, block.lines, figures);
    }
    rows.push_back({QString()});
    addLines(rows, StatisticsSheet::besideBlocks(), figures);
    rows.push_back({QString()});
    rows.push_back({StatisticsSheet::kTotalsCaption});
    addLines(rows, StatisticsSheet::totals(), figures);
    rows.push_back({QString()});
    rows.push_back({StatisticsSheet::kSocietiesCaption, StatisticsSheet::kSocietyMembers,
                    StatisticsSheet::kSocietyDepartments});
    for (const SocietyLine& society : StatisticsSheet::societies()) {
        rows.push_back({society.name, figure(figures, society.membersField),
                        figure(figures, society.departmentsField)});
    }
    rows.push_back({QString()});
    rows.push_back({StatisticsSheet::kOtherDataCaption});
    addLines(rows, StatisticsSheet::otherData(), figures);
    rows.push_back({QString()});
    rows.push_back({StatisticsSheet::kSundaySchoolCaption});
    addLines(rows, StatisticsSheet::sundaySchool(), figures);
    rows.push_back({QString()});
    rows.push_back({StatisticsSheet::kCommentsCaption});
    // Without a comments field only the caption prints. The comments are never replaced by the
    // blank writing line.
    const auto comments = figures.find(StatisticsSheet::kComments);
    if (comments != figures.end()) {
        for (const QString& line : commentLines(comments->second)) {
            rows.push_back({line});
        }
    }
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("Impresso em ") + formatShortDate(printed)});
    rows.push_back({QString()});
    rows.push_back({QString()});
    rows.push_back({QString(40, u'_')});
    rows.push_back({QStringLiteral("Secretário do Conselho")});
    rows.push_back({QString()});
    rows.push_back({QString()});
    rows.push_back({QString(40, u'_')});
    rows.push_back({QStringLiteral("Pastor")});
    return rows;
}

const QStringList kStatisticsExportHeaders{QStringLiteral("Ano"),   QStringLiteral("Bloco"),
                                           QStringLiteral("Linha"), QStringLiteral("Coluna"),
                                           QStringLiteral("Valor"), QStringLiteral("Origem")};

std::vector<QStringList> statisticsExportRows(const QString& year, const SheetFigures& figures,
                                              const SheetFigures& computed) {
    std::vector<QStringList> rows;
    // The column label is set only for lines of exactly two fields: the first gives MASC, the
    // second FEM. A missing field exports as an empty value, not as the printed blank line.
    const auto add = [&](const QString& block, const SheetLine& line) {
        for (qsizetype i = 0; i < line.fields.size(); ++i) {
            const QString& field = line.fields.at(i);
            const QString column = line.fields.size() == 2 ? (i == 0 ? StatisticsSheet::kMale
                                                                     : StatisticsSheet::kFemale)
                                                           : QString();
            const auto shown = figures.find(field);
            const QString value = shown == figures.end() ? QString() : shown->second.trimmed();
            const auto counted = computed.find(field);
            // Only the shown value is trimmed. With computed "12", a shown " 12 " becomes
            // "CALCULADO", and an empty shown value becomes "CORRIGIDO".
            const QString origin = counted == computed.end()  ? QStringLiteral("DIGITADO")
                                   : counted->second == value ? QStringLiteral("CALCULADO")
                                                              : QStringLiteral("CORRIGIDO");
            rows.push_back({year, block, line.caption, column, value, origin});
        }
    };
    for (const SheetBlock& block : StatisticsSheet::blocks()) {
        for (const SheetLine& line : block.lines) {
            // The block column joins the group and the block caption with " - ". The lines beside
            // the blocks get an empty block.
            add(block.group + QStringLiteral(" - ") + block.caption, line);
        }
    }
    for (const SheetLine& line : StatisticsSheet::besideBlocks()) {
        add(QString(), line);
    }
    for (const SheetLine& line : StatisticsSheet::totals()) {
        add(StatisticsSheet::kTotalsCaption, line);
    }
    for (const SocietyLine& society : StatisticsSheet::societies()) {
        // Each society exports two single-field rows, captioned with its name plus the column's
        // caption, so their column stays empty.
        add(StatisticsSheet::kSocietiesCaption,
            {society.name + u' ' + StatisticsSheet::kSocietyMembers, {society.membersField}});
        add(StatisticsSheet::kSocietiesCaption,
            {society.name + u' ' + StatisticsSheet::kSocietyDepartments,
             {society.departmentsField}});
    }
    for (const SheetLine& line : StatisticsSheet::otherData()) {
        add(StatisticsSheet::kOtherDataCaption, line);
    }
    for (const SheetLine& line : StatisticsSheet::sundaySchool()) {
        add(StatisticsSheet::kSundaySchoolCaption, line);
    }
    // The whole comments text is exported untrimmed of inner lines as the value of a single row,
    // unlike the wrapped lines of the printed sheet.
    add(StatisticsSheet::kCommentsCaption,
        {StatisticsSheet::kCommentsCaption, {StatisticsSheet::kComments}});
    return rows;
}

}  // namespace velorina
