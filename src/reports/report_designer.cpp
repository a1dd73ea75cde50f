/*
 * Defines the fixed layouts of the console's printed reports. Each layout is built once, on first
 * call, as a function-local static and then handed out by reference, so every caller shares the
 * same object for the life of the program. A layout names its staging table, caption and column
 * widths, and the report engine reads these to place each staging row's cells side by side.
 * fields() gives the staging column names a layout prints, in order.
 */
#include "reports/report_designer.h"

#include <QStringList>

namespace velorina {

// Walks the columns in order, so names[i] is the field printed in column i; no columns gives an
// empty list, and a field listed twice appears twice.
QStringList ReportDesigner::fields() const {
    QStringList names;
    for (const DesignerColumn& column : columns) {
        names << column.field;
    }
    return names;
}

namespace {

// Lines that hold a blank to fill in by hand leave this much room to write.
constexpr double kWritingLineMm = 8.5;

}  // namespace

// The widths add up to 180 mm, the printable width of an A4 page with 15 mm margins.

const ReportDesigner& designerDRNiver() {
    // Designated initializers must follow the struct's member order, and each member left out
    // keeps its default: one rule under the caption, date and page number in the footer, the
    // emblem, and captions repeated on later pages. Columns given as a name and width keep
    // shrinkToFit false, so a text too wide is cut short with "…".
    static const ReportDesigner designer{.name = QStringLiteral("DRNiver"),
                                         .table = QStringLiteral("TBRelNiver"),
                                         .caption = QStringLiteral("ANIVERSARIANTES DO MÊS"),
                                         .columns = {{QStringLiteral("Membro"), 70},
                                                     {QStringLiteral("CIDADE"), 30},
                                                     {QStringLiteral("OndeCongrega"), 44},
                                                     {QStringLiteral("Dia1"), 10},
                                                     {QStringLiteral("Mes1"), 26}},
                                         .fileName = QStringLiteral("aniversariantes")};
    return designer;
}

const ReportDesigner& designerDRNiverOfTheYear() {
    // Copies DRNiver once, on first call, and changes the caption alone: it keeps the same staging
    // table, columns and "aniversariantes" file name.
    static const ReportDesigner designer = [] {
        ReportDesigner year = designerDRNiver();
        year.caption = QStringLiteral("ANIVERSARIANTES DO ANO");
        return year;
    }();
    return designer;
}

const ReportDesigner& designerDRCasamentos() {
    // Prints the same TBRelNiver table as DRNiver with other widths; headerRules 0 draws no rule
    // under the caption.
    static const ReportDesigner designer{.name = QStringLiteral("DRCasamentos"),
                                         .table = QStringLiteral("TBRelNiver"),
                                         .caption = QStringLiteral("ANIVERSÁRIOS DE CASAMENTO"),
                                         .headerRules = 0,
                                         .columns = {{QStringLiteral("Membro"), 56},
                                                     {QStringLiteral("CIDADE"), 52},
                                                     {QStringLiteral("OndeCongrega"), 38},
                                                     {QStringLiteral("Dia1"), 10},
                                                     {QStringLiteral("Mes1"), 24}},
                                         .fileName = QStringLiteral("casamentos")};
    return designer;
}

const ReportDesigner& designerDRMembros() {
    static const ReportDesigner designer{.name = QStringLiteral("DRMembros"),
                                         .table = QStringLiteral("TBRelMembros"),
                                         .caption = QStringLiteral("MEMBROS DA IGREJA"),
                                         .columns = {{QStringLiteral("Membro"), 62},
                                                     {QStringLiteral("CIDADE"), 36},
                                                     {QStringLiteral("OndeCongrega"), 32},
                                                     {QStringLiteral("Celular"), 30},
                                                     {QStringLiteral("Professo"), 20}},
                                         .fileName = QStringLiteral("membros")};
    return designer;
}

// The attendance list leaves room to sign on every member's line.
const ReportDesigner& designerDRLista() {
    // Both footer texts are off, so the footer is only its rule. Only rows with a cell of
    // underscores beside another cell get the 8.5 mm height; lineHeightMm stays 0, so other rows
    // use the font's spacing.
    static const ReportDesigner designer{
        .name = QStringLiteral("DRLista"),
        .table = QStringLiteral("TBRelLista"),
        .caption = QStringLiteral("LISTA DE PRESENÇA"),
        .columns = {{QStringLiteral("Membro"), 80}, {QStringLiteral("Assinatura"), 100}},
        .footerDate = false,
        .footerPageNumber = false,
        .writingLineMm = kWritingLineMm,
        .fileName = QStringLiteral("lista-de-presenca")};
    return designer;
}

// The blank record sheet is filled in by hand: its lines leave room to write.
const ReportDesigner& designerDRDados() {
    // The two header rules are drawn 1.2 mm apart. With repeatCaptions false the column captions
    // appear only on the first page, and the footer keeps the date but has no page number.
    static const ReportDesigner designer{
        .name = QStringLiteral("DRDados"),
        .table = QStringLiteral("TBRelDados"),
        .caption = QStringLiteral("DADOS DE MEMBRO"),
        .headerRules = 2,
        .columns = {{QStringLiteral("Membro"), 76}, {QStringLiteral("Dados"), 104}},
        .footerPageNumber = false,
        .writingLineMm = kWritingLineMm,
        .repeatCaptions = false,
        .fileName = QStringLiteral("ficha-de-membro")};
    return designer;
}

// The tithes sheet has no picture; its header carries a line for the date of the service,
// and its lines are filled in by hand.
const ReportDesigner& designerDRDizimos() {
    // The fill-in line takes the lower half of the caption box, in 10 pt type. With the picture
    // off no emblem is drawn, but the caption box still starts beside the emblem's place, so that
    // room stays empty.
    static const ReportDesigner designer{.name = QStringLiteral("DRDizimos"),
                                         .table = QStringLiteral("TBRelDizimistas"),
                                         .caption = QStringLiteral("RELAÇÃO DE DÍZIMOS"),
                                         .columns = {{QStringLiteral("Membro"), 64},
                                                     {QStringLiteral("dizimos"), 42},
                                                     {QStringLiteral("ofertas"), 40},
                                                     {QStringLiteral("total"), 34}},
                                         .footerDate = false,
                                         .fillInLine = QStringLiteral("Data ____ /__________/____"),
                                         .picture = false,
                                         .writingLineMm = kWritingLineMm,
                                         .fileName = QStringLiteral("dizimos")};
    return designer;
}

const ReportDesigner& designerDRPastores() {
    // Reads TBRelPastores; its five widths, 58+40+30+26+26, make up the 180 mm, with Inicio and
    // Fim in equal 26 mm columns.
    static const ReportDesigner designer{.name = QStringLiteral("DRPastores"),
                                         .table = QStringLiteral("TBRelPastores"),
                                         .caption = QStringLiteral("PASTORES DA IGREJA"),
                                         .columns = {{QStringLiteral("Pastor"), 58},
                                                     {QStringLiteral("Campo"), 40},
                                                     {QStringLiteral("Titularidade"), 30},
                                                     {QStringLiteral("Inicio"), 26},
                                                     {QStringLiteral("Fim"), 26}},
                                         .fileName = QStringLiteral("pastores")};
    return designer;
}

const ReportDesigner& designerDROficiais() {
    // Like most of the lists, it keeps every default, so it prints the emblem, one rule and a
    // footer with the date and page number.
    static const ReportDesigner designer{.name = QStringLiteral("DROficiais"),
                                         .table = QStringLiteral("TBRelOficiais"),
                                         .caption = QStringLiteral("OFICIAIS DA IGREJA"),
                                         .columns = {{QStringLiteral("Membro"), 60},
                                                     {QStringLiteral("CargoOficial"), 40},
                                                     {QStringLiteral("OndeCongrega"), 42},
                                                     {QStringLiteral("DataFinal"), 38}},
                                         .fileName = QStringLiteral("oficiais")};
    return designer;
}

}  // namespace velorina
