// The "Gráficos" tab of the statistics screen: the charts of the last ten years and of the
// roll today, their printout and their PNG files.
#include "data/data_store.h"
#include "data/export_folder.h"
#include "data/prompt.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"
#include "statistics/statistics_report.h"
#include "statistics/statistics_sheet.h"
#include "statistics/trend_figures.h"
#include "statistics/usr_dados.h"

namespace velorina {
namespace {

// A printed chart: the church's names, the chart's title and note, and the chart under them.
ReportDesigner chartDesigner(const TrendChart& chart, UsrDados::ChartPicture picture) {
    // One column, "Item", carries every text row of the printout, while the chart itself is drawn
    // through figure rather than through a staging field.
    ReportDesigner designer{QStringLiteral("DRGrafico"),
                            QStringLiteral("TBRelGrafico"),
                            StatisticsSheet::kCaption.toUpper(),
                            1,
                            {{QStringLiteral("Item"), 180}}};
    designer.repeatCaptions = false;
    // Uses the same "grafico-" prefix and chart name that cmdSalvarGrafico_Click suggests for the
    // PNG file.
    designer.fileName = QStringLiteral("grafico-") + chart.name;
    designer.figure = std::move(picture);
    return designer;
}

std::vector<StagingRow> chartRows(const QStringList& church, const TrendChart& chart) {
    // The rows are laid out as a blank row, one row per church name, another blank, the title, and
    // the note only when it has text. For example, two names and a note give six rows.
    std::vector<StagingRow> rows{{QString()}};
    for (const QString& name : church) {
        rows.push_back({name});
    }
    rows.push_back({QString()});
    rows.push_back({chart.title});
    if (!chart.note.isEmpty()) {
        rows.push_back({chart.note});
    }
    return rows;
}

}  // namespace

const QString UsrDados::kChartChooser = QStringLiteral("CbGrafico");
const QString UsrDados::kChartNote = QStringLiteral("LblGrafico");
const QString UsrDados::kChartPrint = QStringLiteral("cmdImprimirGrafico");
const QString UsrDados::kChartSave = QStringLiteral("cmdSalvarGrafico");

void UsrDados::TabGraficos_Click() {
    trap(QStringLiteral("TabGraficos_Click"), [this] {
        // The charts are counted afresh from the store on every showing of the tab, so the list
        // can differ from the one the chooser held before.
        charts_ = trendCharts(trendFigures(context_.store, context_.today()));
        ControlState& chooser = form_[kChartChooser];
        QStringList titles;
        for (const TrendChart& chart : charts_) {
            titles << chart.title;
        }
        const int chosen = chooser.currentIndex;
        chooser.items = titles;
        // The earlier choice survives only while it still indexes a title. Before the first
        // showing the index is -1, which becomes 0. An index of 5 with three titles also falls
        // back to 0.
        chooser.currentIndex = chosen >= 0 && chosen < titles.size() ? chosen : 0;
        chooser.text = titles.value(chooser.currentIndex);
        form_.setText(kChartNote, charts_.at(static_cast<size_t>(chooser.currentIndex)).note);
    });
}

void UsrDados::CbGrafico_Click() {
    trap(QStringLiteral("CbGrafico_Click"), [this] {
        ControlState& chooser = form_[kChartChooser];
        // The typed or picked text is matched against the titles. When it matches none, the
        // previous index stays and the note follows that chart.
        const int chosen = static_cast<int>(chooser.items.indexOf(chooser.text));
        if (chosen >= 0) {
            chooser.currentIndex = chosen;
        }
        const TrendChart* chart = shownChart();
        form_.setText(kChartNote, chart == nullptr ? QString() : chart->note);
    });
}

const TrendChart* UsrDados::shownChart() const {
    // The chooser exists only once the tab has filled it, so before that no chart is shown.
    if (!form_.has(kChartChooser)) {
        return nullptr;
    }
    const int chosen = form_.at(kChartChooser).currentIndex;
    // The range check also catches an index left over when a recount yields fewer charts.
    return chosen >= 0 && chosen < static_cast<int>(charts_.size())
               ? &charts_[static_cast<size_t>(chosen)]
               : nullptr;
}

void UsrDados::cmdImprimirGrafico_Click(const ChartPicture& picture) {
    trap(QStringLiteral("cmdImprimirGrafico_Click"), [this, &picture] {
        // Without a shown chart, the click does nothing.
        const TrendChart* chart = shownChart();
        if (chart == nullptr) {
            return;
        }
        const ReportDesigner designer = chartDesigner(*chart, picture);
        // The staging table is filled first and then read back, so the viewer shows exactly what
        // the table now holds for this chart.
        replaceStagingRows(context_.store, designer.table, designer.fields(),
                           chartRows(churchNames(context_.store), *chart));
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

void UsrDados::cmdSalvarGrafico_Click(const ChartFile& write) {
    trap(QStringLiteral("cmdSalvarGrafico_Click"), [this, &write] {
        const TrendChart* chart = shownChart();
        if (chart == nullptr) {
            return;
        }
        FileDialogRequest request;
        request.title = QStringLiteral("Salvar PNG");
        request.startFolder = exportFolder(context_.store.programFolder(), documentsFolder());
        request.suggestedName = suggestedFileName(QStringLiteral("grafico-") + chart->name,
                                                  context_.today(), QStringLiteral("png"));
        request.filters = {{QStringLiteral("Imagem PNG"), QStringLiteral("*.png")}};
        QString path = context_.prompt.saveFile(request);
        // An empty path means the user cancelled the dialog, so nothing is written.
        if (path.isEmpty()) {
            return;
        }
        // The extension is checked case-insensitively. "Grafico.PNG" stays as it is, while
        // "grafico" becomes "grafico.png".
        if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
            path += QStringLiteral(".png");
        }
        QString reason;
        // When the write fails, the user sees the reason, and the folder is not remembered for the
        // next save.
        if (!write(path, &reason)) {
            context_.prompt.tell(QStringLiteral("Não foi possível salvar o gráfico em ") + path +
                                     QStringLiteral(": ") + reason,
                                 MessageIcon::Exclamation);
            return;
        }
        // The folder is remembered only after a successful write, so later saves start where this
        // file went.
        rememberExportFolder(context_.store.programFolder(), path);
        context_.prompt.tell(QStringLiteral("Gráfico salvo em ") + path, MessageIcon::Information);
    });
}

}  // namespace velorina
