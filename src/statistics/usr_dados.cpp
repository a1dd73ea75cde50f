#include "statistics/usr_dados.h"

#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"
#include "statistics/movement_figures.h"
#include "statistics/statistics_report.h"
#include "statistics/statistics_sheet.h"

namespace velorina {
namespace {

// How many years back the year chooser offers, besides every year kept.
constexpr int kYearsOffered = 40;

}  // namespace

const QString UsrDados::kYear = QStringLiteral("CbAno");
const QString UsrDados::kRecompute = QStringLiteral("cmdRecalcular");
const QString UsrDados::kPrint = QStringLiteral("Imprimilista");

UsrDados::UsrDados(ProgramContext& context, ReportViewer& viewer)
    : Screen(QStringLiteral("UsrDados"), context), viewer_(viewer) {
    form_.setText(QStringLiteral("Caption"), StatisticsSheet::kCaption);
}

void UsrDados::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        for (const SheetBlock& block : StatisticsSheet::blocks()) {
            form_.setText(block.captionLabel, verticalCaption(block.caption));
        }
        SchemaUpgrade(context_.store).AtualizaEstatistica();

        const int thisYear = context_.today().year();
        QStringList years;
        for (int year = thisYear; year > thisYear - kYearsOffered; --year) {
            years << QString::number(year);
        }
        ControlState& chooser = form_[kYear];
        chooser.items = years;
        const QString lastYear = QString::number(thisYear - 1);
        chooser.currentIndex = static_cast<int>(years.indexOf(lastYear));
        chooser.text = lastYear;
        showYear(lastYear);
    });
}

void UsrDados::CbAno_Click() {
    trap(QStringLiteral("CbAno_Click"), [this] {
        const QString year = form_.text(kYear).trimmed();
        if (year == shownYear_) {
            return;
        }
        // Figures that could not be kept stay on the sheet, under their own year.
        try {
            keepShown();
        } catch (...) {
            form_.setText(kYear, shownYear_);
            throw;
        }
        showYear(year);
    });
}

void UsrDados::cmdRecalcular_Click() {
    trap(QStringLiteral("cmdRecalcular_Click"), [this] { fillComputed(shownYear_); });
}

void UsrDados::Imprimilista_Click() {
    trap(QStringLiteral("Imprimilista_Click"), [this] {
        keepShown();
        const ReportDesigner& designer = designerDREstatistica();
        replaceStagingRows(
            context_.store, designer.table, designer.fields(),
            statisticsReportRows(churchNames(context_.store), shownYear_, shownFigures()));
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

bool UsrDados::Form_Unload() {
    if (trap(QStringLiteral("Form_Unload"), [this] { keepShown(); })) {
        return true;
    }
    return context_.prompt.ask(
        QStringLiteral("Os números de %1 não foram guardados. Deseja fechar assim mesmo?")
            .arg(shownYear_),
        MessageIcon::Exclamation);
}

SheetFigures UsrDados::shownFigures() const {
    SheetFigures figures;
    for (const QString& field : StatisticsSheet::fields()) {
        figures[field] = form_.text(field);
    }
    return figures;
}

void UsrDados::keepShown() {
    if (!shownYear_.isEmpty()) {
        keepFigures(context_.store, shownYear_, shownFigures());
    }
}

void UsrDados::showYear(const QString& year) {
    const std::optional<SheetFigures> kept = keptFigures(context_.store, year);
    for (const QString& field : StatisticsSheet::fields()) {
        QString value;
        if (kept && kept->count(field) > 0) {
            value = kept->at(field);
        }
        form_.setText(field, value);
    }
    shownYear_ = year;
    if (!kept) {
        fillComputed(year);
    }
}

void UsrDados::fillComputed(const QString& year) {
    bool isNumber = false;
    const int number = year.toInt(&isNumber);
    if (!isNumber) {
        return;
    }
    for (const auto& [field, count] : figuresOfYear(context_.store, number)) {
        form_.setText(field, QString::number(count));
    }
}

}  // namespace velorina
