// Timings of the birthday report on a register of 10,000 generated members:
//   velorina-report-bench [benchmark options]
//
// - BM_BirthdayStageAndRender: "Imprimir" of the birthday list (staging the rows in
//   TBRelNiver and reading them back) and rendering the report to a PDF file.
// - BM_RenderEngine / BM_RenderBareLoop: the engine's rendering of the staged rows, and a
//   bare QPainter/QPdfWriter loop drawing the same texts at the same places, in one run.
// - BM_PreviewOpen: the preview window of that report opened and its pages laid out.
#include "app/error_report.h"
#include "app/program_context.h"
#include "bench_database.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "reports/report_designer.h"
#include "reports/report_engine.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"
#include "reports/usr_rel_aniversario_sede.h"
#include "silent_prompt.h"
#include "ui/report_preview_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace velorina {
namespace {

constexpr int kMembers = 10000;

struct NoNavigator : Navigator {
    void showMainMenu() override {}
    void closeScreen(const QString&) override {}
    void openScreen(const QString&) override {}
    void endProgram() override {}
};

// Renders each report shown to a PDF file, as "Salvar PDF" does.
struct PdfViewer : ReportViewer {
    explicit PdfViewer(QString path) : path(std::move(path)) {}
    void showReport(const ReportDesigner& designer, std::vector<StagingRow> rows) override {
        ReportEngine engine(designer, std::move(rows), QDate::currentDate());
        if (!engine.writePdf(path, nullptr)) {
            throw std::runtime_error("cannot write the PDF");
        }
    }
    QString path;
};

// A register of kMembers members, the report console on it with the birthday list loaded.
class BirthdayBench {
  public:
    BirthdayBench() {
        const QString path = createBenchDatabase(folder_);
        {
            SqliteConnection connection(path, DataStore::defaultPassword());
            MemberGenerator().fill(connection, kMembers);
        }
        console_.Form_Load();
        console_.cmdniversede_Click();
        console_.ImprimirAniversarios_Click();
        staged_ = readStagingRows(store_, designerDRNiver().table, designerDRNiver().fields());
    }

    UsrRelAniversarioSede& console() { return console_; }
    const std::vector<StagingRow>& staged() const { return staged_; }
    QString pdfPath(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    DataStore& store() { return store_; }
    Prompt& prompt() { return prompt_; }

  private:
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    DataStore store_{folder_.path(), DataStore::defaultPassword(), prompt_};
    ErrorReport report_{store_, prompt_};
    NoNavigator navigator_;
    ProgramContext context_{store_, prompt_, report_, navigator_};
    PdfViewer viewer_{QDir(folder_.path()).filePath(QStringLiteral("console.pdf"))};
    UsrRelAniversarioSede console_{context_, viewer_};
    std::vector<StagingRow> staged_;
};

BirthdayBench& bench() {
    static BirthdayBench instance;
    return instance;
}

void BM_BirthdayStageAndRender(benchmark::State& state) {
    BirthdayBench& b = bench();
    for (auto _ : state) {
        b.console().ImprimirAniversarios_Click();
    }
    state.counters["rows"] = static_cast<double>(b.staged().size());
}

void BM_RenderEngine(benchmark::State& state) {
    BirthdayBench& b = bench();
    const ReportEngine engine(designerDRNiver(), b.staged(), QDate::currentDate());
    const QString path = b.pdfPath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        engine.writePdf(path, nullptr);
    }
}

// The least a renderer must do: the same texts, at the same columns, page after page.
void BM_RenderBareLoop(benchmark::State& state) {
    BirthdayBench& b = bench();
    const QString path = b.pdfPath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(8.5);
        painter.setFont(font);
        const QFontMetricsF metrics(font, &writer);
        const qreal mm = writer.logicalDpiX() / 25.4;
        const qreal line = std::ceil(metrics.lineSpacing() * 1.08);
        std::vector<qreal> left;
        qreal x = 15 * mm;
        for (const DesignerColumn& column : designerDRNiver().columns) {
            left.push_back(x);
            x += column.widthMm * mm;
        }
        qreal y = 36 * mm;
        for (const StagingRow& row : b.staged()) {
            if (y + line > 276 * mm) {
                writer.newPage();
                y = 12 * mm;
            }
            for (qsizetype c = 0; c < row.size() && c < static_cast<qsizetype>(left.size()); ++c) {
                if (!row.at(c).isEmpty()) {
                    painter.drawText(QPointF(left[static_cast<size_t>(c)], y + metrics.ascent()),
                                     row.at(c));
                }
            }
            y += line;
        }
        painter.end();
    }
}

void BM_PreviewOpen(benchmark::State& state) {
    BirthdayBench& b = bench();
    for (auto _ : state) {
        auto* preview = new ReportPreviewDialog(
            ReportEngine(designerDRNiver(), b.staged(), QDate::currentDate()), b.prompt(),
            b.store(), nullptr);
        preview->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        preview->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BirthdayStageAndRender)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RenderEngine)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RenderBareLoop)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PreviewOpen)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    velorina::bench();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
