// Timings of the birthday report on a register of generated members:
//   velorina-report-bench [--members=N] [benchmark options]
//
// - BM_BirthdayStageAndRender: "Imprimir" of the birthday list (staging the rows as the
//   station's TBRelNiver and reading them back) and rendering the report to a PDF file; its
//   floor is the plain engine writing the same rows to a table and reading them back, plus
//   the glyph-run drawing below.
// - BM_RenderEngine / BM_RenderGlyphRunFloor: the engine's rendering of the staged rows, and
//   the least drawing of the same texts at the same columns Qt allows (each line's glyphs
//   looked up and drawn as one run, no header, footer or fitting), in one run; the engine's
//   figure is printed beside the floor's.
// - BM_PreviewOpen: the preview window of that report opened and its pages laid out; its
//   floor is the glyph-run drawing of the first page's rows.
// Every PDF written must have the pages the engine lays the rows on.
#include "app/error_report.h"
#include "app/program_context.h"
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "pdf_pages.h"
#include "reports/report_designer.h"
#include "reports/report_engine.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"
#include "reports/usr_rel_aniversario_sede.h"
#include "silent_prompt.h"
#include "ui/report_preview_dialog.h"

#include <sqlite3.h>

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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velorina {
namespace {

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

// A register of generated members, the report console on it with the birthday list loaded.
class BirthdayBench {
  public:
    explicit BirthdayBench(int members) {
        const QString path = createBenchDatabase(folder_);
        {
            SqliteConnection connection(path, DataStore::defaultPassword());
            MemberGenerator().fill(connection, members);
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
    QString databasePath() const {
        return QDir(folder_.path()).filePath(DataStore::databaseFileName());
    }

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

// The plain engine's share of staging: the rows written to a table of as many text
// columns in one transaction, then read back.
void stageFloor(BirthdayBench& b) {
    RawConnection raw(b.databasePath());
    const size_t columns = b.staged().empty() ? 1 : static_cast<size_t>(b.staged().front().size());
    QByteArray create = "CREATE TEMP TABLE PisoEstagio (";
    QByteArray insert = "INSERT INTO PisoEstagio VALUES (";
    for (size_t c = 0; c < columns; ++c) {
        create += (c > 0 ? ", c" : "c") + QByteArray::number(static_cast<qulonglong>(c)) + " TEXT";
        insert += c > 0 ? ", ?" : "?";
    }
    raw.execute(create + ")");
    raw.execute("BEGIN");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(raw.handle(), insert + ")", -1, &statement, nullptr);
    for (const StagingRow& row : b.staged()) {
        for (size_t c = 0; c < columns; ++c) {
            const QByteArray text = row.value(static_cast<qsizetype>(c)).toUtf8();
            sqlite3_bind_text(statement, static_cast<int>(c + 1), text.constData(),
                              static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    raw.execute("COMMIT");
    stepEveryColumn(raw.handle(), "SELECT * FROM PisoEstagio");
    raw.execute("DROP TABLE PisoEstagio");
}

void BM_BirthdayStageAndRender(benchmark::State& state, BirthdayBench& b) {
    const int pages =
        expectedPages(ReportEngine(designerDRNiver(), b.staged(), QDate::currentDate()));
    const QString path = b.pdfPath(QStringLiteral("console.pdf"));
    TimedCpu cpu;
    for (auto _ : state) {
        QFile::remove(path);
        cpu.start();
        b.console().ImprimirAniversarios_Click();
        cpu.stop();
        state.PauseTiming();
        const int written = pdfPages(path);
        state.ResumeTiming();
        if (written != pages) {
            state.SkipWithError("the PDF does not have the report's pages");
            return;
        }
    }
    const QString floorPath = b.pdfPath(QStringLiteral("floor.pdf"));
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), medianCpuMs(3, [&] {
                    stageFloor(b);
                    renderFloor(b.staged(), floorPath);
                }));
    state.counters["rows"] = static_cast<double>(b.staged().size());
    state.counters["pages"] = pages;
}

void BM_RenderEngine(benchmark::State& state, BirthdayBench& b) {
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

void BM_RenderGlyphRunFloor(benchmark::State& state, BirthdayBench& b) {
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

void BM_PreviewOpen(benchmark::State& state, BirthdayBench& b) {
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        auto* preview = new ReportPreviewDialog(
            ReportEngine(designerDRNiver(), b.staged(), QDate::currentDate()), b.prompt(),
            b.store(), nullptr);
        preview->show();
        QCoreApplication::processEvents();
        cpu.stop();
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
    // The preview draws its first page: the floor draws the rows one page holds.
    const ReportEngine engine(designerDRNiver(), b.staged(), QDate::currentDate());
    const int pages = std::max(expectedPages(engine), 1);
    const std::vector<StagingRow> firstPage(
        b.staged().begin(),
        b.staged().begin() +
            static_cast<std::ptrdiff_t>(b.staged().size() / static_cast<size_t>(pages)));
    const QString floorPath = b.pdfPath(QStringLiteral("floor-page.pdf"));
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                medianCpuMs(5, [&] { renderFloor(firstPage, floorPath); }));
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    chooseOffscreenUnlessSet();
    QApplication application(argc, argv);
    const int members = takeCountOption(argc, argv, "--members=", 10000);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members...\n", members);
    BirthdayBench bench(members);
    const std::string suffix = "/members:" + std::to_string(members);
    const auto timed = [&](const char* name, void (*function)(benchmark::State&, BirthdayBench&)) {
        benchmark::RegisterBenchmark((name + suffix).c_str(), function, std::ref(bench))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    };
    timed("BM_BirthdayStageAndRender", BM_BirthdayStageAndRender);
    timed("BM_RenderEngine", BM_RenderEngine);
    timed("BM_RenderGlyphRunFloor", BM_RenderGlyphRunFloor);
    timed("BM_PreviewOpen", BM_PreviewOpen);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
