// Timings of the birthday report on a register of 10,000 generated members:
//   velorina-report-bench [benchmark options]
//
// - BM_BirthdayStageAndRender: "Imprimir" of the birthday list (staging the rows as the
//   station's TBRelNiver and reading them back) and rendering the report to a PDF file.
// - BM_RenderEngine / BM_RenderGlyphRunFloor: the engine's rendering of the staged rows, and
//   the least drawing of the same texts at the same columns Qt allows (each line's glyphs
//   looked up and drawn as one run, no header, footer or fitting), in one run; the engine's
//   figure is printed beside the floor's.
// - BM_PreviewOpen: the preview window of that report opened and its pages laid out.
#include "app/error_report.h"
#include "app/program_context.h"
#include "bench_database.h"
#include "bench_floor.h"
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
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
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

// The pages of a PDF file, counted by its page objects.
int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray bytes = file.readAll();
    int pages = 0;
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0;
         at = bytes.indexOf("/Type /Page", at + 1)) {
        pages += bytes.mid(at + 11, 1) != "s" ? 1 : 0;
    }
    return pages;
}

// The pages the engine lays the staged rows on, painted once on a PDF in memory.
int expectedPages(const ReportEngine& engine) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    return engine.paint(painter, [&writer] { return writer.newPage(); });
}

void BM_BirthdayStageAndRender(benchmark::State& state) {
    BirthdayBench& b = bench();
    const int pages =
        expectedPages(ReportEngine(designerDRNiver(), b.staged(), QDate::currentDate()));
    const QString path = b.pdfPath(QStringLiteral("console.pdf"));
    for (auto _ : state) {
        QFile::remove(path);
        b.console().ImprimirAniversarios_Click();
        state.PauseTiming();
        const int written = pdfPages(path);
        state.ResumeTiming();
        if (written != pages) {
            state.SkipWithError("the PDF does not have the report's pages");
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(b.staged().size());
    state.counters["pages"] = pages;
}

// The least work Qt allows for the same texts: one glyph run per line, the glyphs of each
// text looked up and placed at its column, page after page, with no header, footer or
// fitting. Returns the pages written.
int renderFloor(const std::vector<StagingRow>& rows, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.5);
    painter.setFont(font);
    const QRawFont raw = QRawFont::fromFont(QFont(font, &writer));
    const QFontMetricsF metrics(font, &writer);
    const qreal mm = writer.logicalDpiX() / 25.4;
    const qreal line = std::ceil(metrics.lineSpacing() * 1.08);
    std::vector<qreal> left;
    qreal x = 15 * mm;
    for (const DesignerColumn& column : designerDRNiver().columns) {
        left.push_back(x);
        x += column.widthMm * mm;
    }
    int pages = 1;
    qreal y = 36 * mm;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const StagingRow& row : rows) {
        if (y + line > 276 * mm) {
            writer.newPage();
            ++pages;
            y = 12 * mm;
        }
        glyphs.clear();
        positions.clear();
        for (qsizetype c = 0; c < row.size() && c < static_cast<qsizetype>(left.size()); ++c) {
            if (row.at(c).isEmpty()) {
                continue;
            }
            const QList<quint32> indexes = raw.glyphIndexesForString(row.at(c));
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
            qreal position = left[static_cast<size_t>(c)];
            for (const QPointF& step : advances) {
                positions.append(QPointF(position, 0));
                position += step.x();
            }
            glyphs.append(indexes);
        }
        if (!glyphs.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(0, y + metrics.ascent()), run);
        }
        y += line;
    }
    painter.end();
    return pages;
}

void BM_RenderEngine(benchmark::State& state) {
    BirthdayBench& b = bench();
    const ReportEngine engine(designerDRNiver(), b.staged(), QDate::currentDate());
    const int pages = expectedPages(engine);
    const QString path = b.pdfPath(QStringLiteral("engine.pdf"));
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        const bool written = engine.writePdf(path, nullptr);
        cpu.stop();
        state.PauseTiming();
        const bool whole = written && pdfPages(path) == pages;
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the PDF does not have the report's pages");
            break;
        }
    }
    const QString floorPath = b.pdfPath(QStringLiteral("floor.pdf"));
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                medianCpuMs(5, [&] { renderFloor(b.staged(), floorPath); }));
    state.counters["pages"] = pages;
}

void BM_RenderGlyphRunFloor(benchmark::State& state) {
    BirthdayBench& b = bench();
    const QString path = b.pdfPath(QStringLiteral("floor.pdf"));
    for (auto _ : state) {
        const int pages = renderFloor(b.staged(), path);
        state.PauseTiming();
        const bool whole = pdfPages(path) == pages;
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the floor's PDF lacks pages");
            break;
        }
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
        if (!preview->isVisible()) {
            state.SkipWithError("the preview did not open");
            delete preview;
            state.ResumeTiming();
            break;
        }
        preview->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BirthdayStageAndRender)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RenderEngine)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RenderGlyphRunFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);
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
