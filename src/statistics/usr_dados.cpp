/*
 * Runs the screen of the yearly statistics sheet. It shows a year's figures counted from the
 * movements, societies and Sunday school, overlaid with the figures kept for that year, and lets
 * the user correct, recount, keep, print and export them as CSV. computed_ holds the counts of
 * shownYear_, and loaded_ holds the sheet as last shown or kept, so keepIfChanged writes only when
 * the boxes differ from it. Every handler runs inside trap. Changes are kept before the year
 * changes, before printing or exporting, and on close.
 */
#include "statistics/usr_dados.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "reports/csv_export.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"
#include "statistics/movement_figures.h"
#include "statistics/society_figures.h"
#include "statistics/statistics_report.h"
#include "statistics/statistics_sheet.h"
#include "statistics/sunday_school_figures.h"

#include <QRegularExpression>

namespace velorina {
namespace {

// How many years back the year chooser offers.
constexpr int kYearsOffered = 40;

int figure(const SheetFigures& figures, const QString& field) {
    const auto found = figures.find(field);
    // A missing field, or text that is not a number, counts as 0.
    return found == figures.end() ? 0 : found->second.trimmed().toInt();
}

// Sums every field split by sex under prefix: "txtCA" adds up all communicant admissions, while
// txtespecificar never matches.
int sum(const SheetFigures& figures, const QString& prefix) {
    int total = 0;
    for (const auto& [field, value] : figures) {
        if (field.startsWith(prefix) && (field.endsWith(u'M') || field.endsWith(u'F'))) {
            total += value.trimmed().toInt();
        }
    }
    return total;
}

// One group's check: start + admissions - eliminations, beside the end; true when equal.
bool checkLine(const SheetFigures& shown, const QString& group, const QString& caption,
               QString& line) {
    const int start = figure(shown, QStringLiteral("txt") + group + QStringLiteral("TotalInicio"));
    const int end = figure(shown, QStringLiteral("txt") + group + QStringLiteral("TotalFim"));
    const int admitted = sum(shown, QStringLiteral("txt") + group + u'A');
    const int eliminated = sum(shown, QStringLiteral("txt") + group + u'E');
    // With a start of 100, 12 admitted and 5 eliminated, the reckoning is 107; the line says
    // "(confere)" only when the end total is 107 too.
    const int reckoned = start + admitted - eliminated;
    line = QStringLiteral("%1: %2 + %3 − %4 = %5")
               .arg(caption)
               .arg(start)
               .arg(admitted)
               .arg(eliminated)
               .arg(reckoned);
    if (reckoned == end) {
        line += QStringLiteral(" (confere)");
        return true;
    }
    line += QStringLiteral(", mas o rol tem %1 em 31 de dezembro").arg(end);
    return false;
}

}  // namespace

const QString UsrDados::kYear = QStringLiteral("CbAno");
const QString UsrDados::kRecompute = QStringLiteral("cmdRecalcular");
const QString UsrDados::kSave = QStringLiteral("cmdGravar");
const QString UsrDados::kPrint = QStringLiteral("Imprimilista");
const QString UsrDados::kExport = QStringLiteral("cmdExportar");
const QString UsrDados::kCheck = QStringLiteral("LblConferencia");
const QString UsrDados::kWarning = QStringLiteral("LblAviso");

UsrDados::UsrDados(ProgramContext& context, ReportViewer& viewer)
    : Screen(QStringLiteral("UsrDados"), context), viewer_(viewer) {
    form_.setText(QStringLiteral("Caption"), StatisticsSheet::kCaption);
    // The warning stays hidden until showCheck finds totals that do not agree.
    form_.setVisible(kWarning, false);
}

void UsrDados::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        for (const SheetBlock& block : StatisticsSheet::blocks()) {
            form_.setText(block.captionLabel, verticalCaption(block.caption));
        }
        SchemaUpgrade upgrade(context_.store);
        upgrade.AtualizaEstatistica();
        upgrade.AtualizaMembros();
        // The history is completed by the upgrade when the database is opened, never here:
        // opening a year writes nothing.
        upgrade.AtualizaIndices();
        upgrade.AtualizaSociedades();
        upgrade.AtualizaEscolaDominical();

        const int thisYear = context_.today().year();
        QStringList years;
        // Newest first: forty years, from this year down to this year minus 39.
        for (int year = thisYear; year > thisYear - kYearsOffered; --year) {
            years << QString::number(year);
        }
        ControlState& chooser = form_[kYear];
        chooser.items = years;
        const QString lastYear = QString::number(thisYear - 1);
        // Last year is always the second entry, index 1, because the list starts with this year.
        chooser.currentIndex = static_cast<int>(years.indexOf(lastYear));
        chooser.text = lastYear;
        showYear(lastYear);
    });
}

void UsrDados::CbAno_Click() {
    trap(QStringLiteral("CbAno_Click"), [this] {
        const QString year = form_.text(kYear).trimmed();
        // Choosing the year already shown does nothing, so its unsaved edits are not replaced.
        if (year == shownYear_) {
            return;
        }
        // Figures that could not be kept stay on the sheet, under their own year.
        try {
            keepIfChanged();
        } catch (...) {
            // The chooser goes back to the year shown and the error is rethrown for trap to
            // report, so the chooser and shownYear_ still agree.
            form_.setText(kYear, shownYear_);
            throw;
        }
        showYear(year);
    });
}

void UsrDados::cmdRecalcular_Click() {
    trap(QStringLiteral("cmdRecalcular_Click"), [this] {
        // Taken before count() replaces computed_ with the new counts; only the keys and the
        // number of corrections are used below.
        const SheetFigures corrected = corrections();
        count(shownYear_);
        bool discard = false;
        if (!corrected.empty()) {
            discard = context_.prompt.ask(
                QStringLiteral("Há %1 número(s) corrigido(s) à mão nesta folha. Deseja descartar "
                               "as correções e usar os números contados das movimentações?")
                    .arg(corrected.size()),
                MessageIcon::Exclamation);
        }
        // Corrected fields keep their typed text unless the user discards the corrections; fields
        // that are not counted are left as they are.
        for (const auto& [field, value] : computed_) {
            if (discard || corrected.count(field) == 0) {
                form_.setText(field, value);
            }
        }
        showCheck();
    });
}

void UsrDados::cmdGravar_Click() {
    trap(QStringLiteral("cmdGravar_Click"), [this] {
        // Writes even when nothing has changed, unlike keepIfChanged.
        keepShown();
        context_.prompt.tell(QStringLiteral("Estatística do ano de ") + shownYear_ +
                                 QStringLiteral(" gravada com sucesso"),
                             MessageIcon::Information);
    });
}

void UsrDados::Imprimilista_Click() {
    trap(QStringLiteral("Imprimilista_Click"), [this] {
        keepIfChanged();
        const ReportDesigner& designer = designerDREstatistica();
        // The report rows are built from the figures on screen, written to the staging table, then
        // read back for the viewer.
        replaceStagingRows(context_.store, designer.table, designer.fields(),
                           statisticsReportRows(churchNames(context_.store), shownYear_,
                                                shownFigures(), context_.today()));
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

void UsrDados::cmdExportar_Click() {
    trap(QStringLiteral("cmdExportar_Click"), [this] {
        keepIfChanged();
        FileDialogRequest request;
        request.title = QStringLiteral("Exportar CSV");
        // The dialog starts in the program folder, with a proposed name built from the church and
        // the year.
        request.startFolder = context_.store.programFolder() + u'/' + exportFileName();
        request.filters = {{QStringLiteral("Planilha CSV"), QStringLiteral("*.csv")}};
        QString path = context_.prompt.saveFile(request);
        // An empty path ends the export with no message.
        if (path.isEmpty()) {
            return;
        }
        if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
            path += QStringLiteral(".csv");
        }
        QString reason;
        const std::vector<QStringList> rows =
            statisticsExportRows(shownYear_, shownFigures(), computed_);
        std::vector<int> columns;
        for (int column = 0; column < kStatisticsExportHeaders.size(); ++column) {
            columns.push_back(column);
        }
        // On failure, the reason from writeCsv is shown and the success message is skipped.
        if (!writeCsv(path, kStatisticsExportHeaders, rows, columns, &reason)) {
            context_.prompt.tell(QStringLiteral("Não foi possível salvar o arquivo ") + path +
                                     QStringLiteral(": ") + reason,
                                 MessageIcon::Exclamation);
            return;
        }
        context_.prompt.tell(QStringLiteral("Estatística exportada para ") + path,
                             MessageIcon::Information);
    });
}

bool UsrDados::Form_Unload() {
    // When trap reports that keeping went through, the screen closes; otherwise the user chooses
    // whether to close and lose the year's figures.
    if (trap(QStringLiteral("Form_Unload"), [this] { keepIfChanged(); })) {
        return true;
    }
    return context_.prompt.ask(
        QStringLiteral("Os números de %1 não foram guardados. Deseja fechar assim mesmo?")
            .arg(shownYear_),
        MessageIcon::Exclamation);
}

void UsrDados::figureEdited() {
    // Each edit redraws the check, so it follows the typed values.
    trap(QStringLiteral("figureEdited"), [this] { showCheck(); });
}

SheetFigures UsrDados::shownFigures() const {
    SheetFigures figures;
    for (const QString& field : StatisticsSheet::fields()) {
        // A field with no control on the form is taken as empty.
        figures[field] = form_.has(field) ? form_.at(field).text : QString();
    }
    return figures;
}

SheetFigures UsrDados::corrections() const {
    SheetFigures corrected;
    for (const auto& [field, value] : computed_) {
        // Only counted fields are compared; one counts as corrected when its trimmed text differs
        // from the count.
        const QString shown = form_.has(field) ? form_.at(field).text.trimmed() : QString();
        if (shown != value) {
            corrected[field] = value;
        }
    }
    return corrected;
}

// Keeps the year's typed figures: the corrections of counted figures and every other
// figure of the sheet. A counted figure left as counted is not kept, so that it is counted
// afresh next time.
void UsrDados::keepShown() {
    if (shownYear_.isEmpty()) {
        return;
    }
    const SheetFigures shown = shownFigures();
    SheetFigures kept;
    for (const auto& [field, value] : shown) {
        const auto counted = computed_.find(field);
        // An uncounted field is kept when it is not empty, a counted one when its trimmed text
        // differs: " 3 " over a count of 3 is not kept, but 4 is.
        if (counted == computed_.end() ? !value.isEmpty() : value.trimmed() != counted->second) {
            kept[field] = value;
        }
    }
    keepFigures(context_.store, shownYear_, kept);
    // The kept state becomes the new baseline, so keepIfChanged writes nothing until the next
    // edit.
    loaded_ = shown;
}

void UsrDados::keepIfChanged() {
    if (!shownYear_.isEmpty() && shownFigures() != loaded_) {
        keepShown();
    }
}

// Shows a year: its counted figures, with the corrections and the other figures kept for
// it. Nothing is written.
void UsrDados::showYear(const QString& year) {
    // count() runs first, so computed_ belongs to year before the kept figures are laid over it.
    count(year);
    const std::optional<SheetFigures> kept = keptFigures(context_.store, year);
    for (const QString& field : StatisticsSheet::fields()) {
        QString value;
        if (const auto counted = computed_.find(field); counted != computed_.end()) {
            value = counted->second;
        }
        // A kept value wins over the count, even an empty one kept for a counted field.
        if (kept && kept->count(field) > 0) {
            value = kept->at(field);
        }
        form_.setText(field, value);
    }
    shownYear_ = year;
    // The baseline is read back from the form, so it holds exactly what the boxes show.
    loaded_ = shownFigures();
    showCheck();
}

// A field with no recorded minutes gets no hint; an empty list gets a notice; a single minute uses
// the singular wording; minutes 12 and 15 give "Atas do Conselho nº 12, 15".
QString UsrDados::minutesHint(const QString& field) const {
    const auto minutes = computedMinutes_.find(field);
    if (minutes == computedMinutes_.end()) {
        return {};
    }
    if (minutes->second.isEmpty()) {
        return QStringLiteral("Nenhuma ata informada nas movimentações contadas.");
    }
    return (minutes->second.size() == 1 ? QStringLiteral("Ata do Conselho nº ")
                                        : QStringLiteral("Atas do Conselho nº ")) +
           minutes->second.join(QStringLiteral(", "));
}

void UsrDados::count(const QString& year) {
    // Cleared first, so a year that is not a number leaves no counted figures.
    computed_.clear();
    computedMinutes_.clear();
    bool isNumber = false;
    const int number = year.toInt(&isNumber);
    if (!isNumber) {
        return;
    }
    const YearFigures figures = figuresOfYear(context_.store, number);
    for (const auto& [field, value] : figures.figures) {
        computed_[field] = QString::number(value);
        // Minutes are recorded only for figures above 0, so a zero figure shows no hint.
        if (value > 0) {
            const auto minutes = figures.minutes.find(field);
            computedMinutes_[field] =
                minutes == figures.minutes.end() ? QStringList() : minutes->second;
        }
    }
    // Society and Sunday school figures arrive as text, with no minutes, and override any count
    // under the same field.
    for (const auto& [field, value] : societyFigures(context_.store, number)) {
        computed_[field] = value;
    }
    for (const auto& [field, value] : sundaySchoolFigures(context_.store, number)) {
        computed_[field] = value;
    }
}

// The check of the totals with the figures shown: start + admissions − eliminations = end,
// for the communicants and for the non-communicants, and a warning when either fails.
void UsrDados::showCheck() {
    // Reads the boxes, not the counts, so corrections take part in the check.
    const SheetFigures shown = shownFigures();
    QString communicants;
    QString others;
    const bool communicantsAgree =
        checkLine(shown, QStringLiteral("C"), QStringLiteral("Comungantes"), communicants);
    const bool othersAgree =
        checkLine(shown, QStringLiteral("N"), QStringLiteral("Não comungantes"), others);
    form_.setText(kCheck, communicants + u'\n' + others);
    const bool agree = communicantsAgree && othersAgree;
    form_.setText(kWarning,
                  agree ? QString()
                        : QStringLiteral("Atenção: as contas não fecham com o rol. Confira as "
                                         "correções e as movimentações do ano."));
    form_.setVisible(kWarning, !agree);
}

// The church's name and the year, with what a file name cannot hold left out.
QString UsrDados::exportFileName() const {
    // Backslash, slash, colon, asterisk, question mark, double quote, angle brackets, bar and
    // control characters become spaces.
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
    // The fourth entry of churchNames(); value() gives an empty string when the list is shorter.
    QString church = churchNames(context_.store).value(3).trimmed();
    church.replace(unsafe, QStringLiteral(" "));
    // Collapses the spaces left by the replacements, so the church name "A / B" becomes "A B".
    church = church.simplified();
    if (church.isEmpty()) {
        church = QStringLiteral("Igreja");
    }
    return QStringLiteral("Estatística %1 %2.csv").arg(church, shownYear_);
}

}  // namespace velorina
