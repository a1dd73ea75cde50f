// Timings of the member cards and photos:
//   velorina-cards-bench [--members=N] [benchmark options]
// - OpenMemberWithPhoto: a member with a photo chosen in the member register's list, until
//   the fields and the photo show him (target: under 50 ms). Floor: the engine reading the
//   member's row and the photo's row, and the photo decoded.
// - CardsToPdf: 1,000 signed cards with photos painted into a PDF (target: under 10 s).
//   Floor: the same pages with the same photos drawn by a bare QPainter loop into a PDF.
// Runs on the offscreen platform unless another one is chosen.
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_login.h"
#include "bench_start.h"
#include "cards/card_printing.h"
#include "cards/card_sheet.h"
#include "cards/member_photo.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "silent_prompt.h"
#include "ui/membros_window.h"
#include "ui/program_session.h"
#include "ui/row_list.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace velorina {
namespace {

constexpr int kCardCount = 1000;

// A photo as the member form keeps it: a 300 × 400 JPEG near 25 KB.
QByteArray keptPhoto(int seed) {
    // The picture is drawn at 900 × 1200 and passed through readPhoto, so the bytes kept are the
    // JPEG that readPhoto gives back, not this one.
    QImage picture(900, 1200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The seed shifts the red channel, so the eight seeds used below give eight different
            // photos; the x * y % 5 term makes neighbouring pixels differ.
            line[x] = qRgb((x / 5 + seed) % 256, (y / 7) % 256, ((x + y) / 9 + x * y % 5) % 256);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 92);
    return readPhoto(bytes).jpeg;
}

class CardsBench {
  public:
    // The data comes in this order: members, then eight photos, then one photo row for each active
    // member in a single transaction. The session is opened only after the commit, so the file it
    // opens already holds the photos.
    explicit CardsBench(int memberCount) {
        const QString path = createBenchDatabase(folder_);
        SqliteConnection connection(path, DataStore::defaultPassword());
        MemberGenerator().fill(connection, memberCount);
        connection.execute(QStringLiteral("BEGIN"));
        Statement members = connection.prepare(
            QStringLiteral("SELECT Codigo FROM TBMembros WHERE Ativo = 'SIM' ORDER BY Codigo"));
        std::vector<qint64> codes;
        while (members.step()) {
            codes.push_back(members.value(0).toLongLong());
        }
        for (int at = 0; at < 8; ++at) {
            photos_.push_back(keptPhoto(at * 31));
        }
        // Members take the eight photos in turn, so the member at index 10 gets photos_[2]. Each
        // photo is stored as Base64 text.
        for (size_t at = 0; at < codes.size(); ++at) {
            connection.execute(
                QStringLiteral("INSERT INTO TBFotosMembros (CodigoMembro, Foto, Consentimento, "
                               "DataConsentimento) VALUES (?, ?, 'SIM', '2026-01-10')"),
                {codes[at], QString::fromLatin1(photos_[at % photos_.size()].toBase64())});
        }
        connection.execute(QStringLiteral("COMMIT"));
        session_ = logInToMainMenu(folder_.path(), prompt_);
    }

    ProgramSession& session() { return *session_; }
    QString databasePath() const {
        return QDir(folder_.path()).filePath(DataStore::databaseFileName());
    }
    const std::vector<QByteArray>& photos() const { return photos_; }

  private:
    // The folder is declared first, so it is removed last, after the session. prompt_ is declared
    // before session_, so the prompt handed to the session outlives it.
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
    std::vector<QByteArray> photos_;
};

double openMemberFloorMs(CardsBench& bench) {
    RawConnection raw(bench.databasePath());
    // The median of 21 runs of the least that opening member 5 needs: its row with every column as
    // text, and its photo's row decoded from Base64 and then from JPEG.
    return medianCpuMs(21, [&] {
        stepEveryColumn(raw.handle(), "SELECT * FROM TBMembros WHERE Codigo = 5");
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw.handle(), "SELECT Foto FROM TBFotosMembros WHERE CodigoMembro = 5",
                           -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const QByteArray text(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                  sqlite3_column_bytes(statement, 0));
            benchmark::DoNotOptimize(QImage::fromData(QByteArray::fromBase64(text), "JPEG"));
        }
        sqlite3_finalize(statement);
    });
}

void openMemberWithPhoto(benchmark::State& state, CardsBench& bench) {
    // One window serves every iteration; only choosing the row, running its events and repainting
    // the photo are timed.
    auto* window = new MembrosWindow(bench.session(), nullptr);
    window->show();
    window->load();
    QCoreApplication::processEvents();
    auto* list = window->findChild<RowList*>(QStringLiteral("LstMembros"));
    auto* photo = window->findChild<QLabel*>(QStringLiteral("ImgFoto"));
    TimedCpu cpu;
    int row = 0;
    for (auto _ : state) {
        // The photo is cleared before each choice, so whatever the label holds afterwards comes
        // from that choice.
        photo->clear();
        cpu.start();
        list->chooseRow(row);
        QCoreApplication::processEvents();
        // repaint paints at once, so the drawing falls inside the timed part instead of waiting
        // for a later event.
        photo->repaint();
        cpu.stop();
        // Every member on the list has a photo: the chosen one's must be shown.
        if (photo->text().isEmpty()) {
            state.SkipWithError("the chosen member's photo was not shown");
            break;
        }
        // Rows advance by 7 modulo 200: 0, 7, ..., 196, then 3, 10, so the list needs 200 rows.
        // The 20 iterations reach row 133.
        row = (row + 7) % 200;
    }
    delete window;
    // CPU milliseconds per iteration come only from the timed parts, divided by the number of
    // iterations the state ran.
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                openMemberFloorMs(bench));
}

// The cards as printing makes them: every active member's, signed, photos included.
std::vector<CardFace> sampleCards(CardsBench& bench) {
    // The faces are built here, not read from the register: 1,000 made-up members, every other one
    // communicant, with fixed dates and the eight photos taken in turn.
    std::vector<CardFace> cards;
    for (int at = 0; at < kCardCount; ++at) {
        CardFace face;
        face.name = QStringLiteral("MEMBRO DE TESTE DA SILVA %1").arg(at);
        face.rollNumber = QString::number(1000 + at);
        face.communicant = at % 2 == 0;
        face.memberSince = QStringLiteral("10/01/2001");
        face.issued = QDate(2026, 12, 14);
        face.validUntil = QDate(2028, 12, 14);
        face.photoJpeg = bench.photos()[static_cast<size_t>(at) % bench.photos().size()];
        face.qrText = QStringLiteral(
                          "VCART1|IGREJA PRESBITERIANA CENTRAL|%1|%2|20261214|"
                          "20281214|%3")
                          .arg(at)
                          .arg(1000 + at)
                          .arg(QString(86, u'A'));
        cards.push_back(face);
    }
    return cards;
}

// The floor: a bare QPainter loop drawing the same photos and one rectangle a card onto the
// same number of A4 pages of a PDF.
double cardsFloorMs(CardsBench& bench, const std::vector<CardFace>& cards, const QString& path) {
    return medianCpuMs(3, [&] {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        for (size_t at = 0; at < cards.size(); ++at) {
            // Two pages are started at each boundary after the first sheet, so each sheet's cards
            // share one page and the page after it stays empty.
            if (at > 0 && at % kCardsPerSheet == 0) {
                writer.newPage();
                writer.newPage();
            }
            const int place = static_cast<int>(at % kCardsPerSheet);
            // Places fill two columns 2000 units apart and rows 1300 units apart at 600 dpi, so
            // place 3 is a 1900 × 1200 card at (2000, 1300).
            const QRect card((place % 2) * 2000, (place / 2) * 1300, 1900, 1200);
            QImage photo;
            // Each card's photo is decoded again, so the floor holds 1,000 decodes.
            photo.loadFromData(cards[at].photoJpeg, "JPEG");
            painter.drawImage(QRect(card.topLeft(), QSize(600, 800)), photo);
            painter.drawRect(card);
        }
        painter.end();
        benchmark::DoNotOptimize(bench.photos().size());
    });
}

void cardsToPdf(benchmark::State& state, CardsBench& bench) {
    // The cards are built once, outside the loop, so only writing the PDF is timed, and each
    // iteration overwrites the same file.
    const std::vector<CardFace> cards = sampleCards(bench);
    QTemporaryDir output;
    const QString path = output.filePath(QStringLiteral("carteirinhas.pdf"));
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        const bool written =
            writeCardSheetsPdf(path, QStringLiteral("IGREJA PRESBITERIANA CENTRAL"), cards);
        cpu.stop();
        if (!written) {
            state.SkipWithError("the card sheets were not written");
            break;
        }
    }
    // The floor writes its own file beside the timed one, in the same temporary folder, and takes
    // the median of three runs.
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                cardsFloorMs(bench, cards, output.filePath(QStringLiteral("piso.pdf"))));
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    // The platform is read when the QApplication is made, so it must be chosen before that.
    chooseOffscreenUnlessSet();
    QApplication application(argc, argv);
    // The count is taken after QApplication has seen the arguments; without the option there are
    // 2000 members.
    const int members = takeCountOption(argc, argv, "--members=", 2000);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members with photos...\n", members);
    // The register is built before any benchmark is registered, so making it is never timed.
    CardsBench bench(members);
    // std::ref hands both benchmarks the one CardsBench instead of a copy.
    benchmark::RegisterBenchmark("OpenMemberWithPhoto", openMemberWithPhoto, std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20)
        ->Repetitions(3)
        ->ReportAggregatesOnly();
    benchmark::RegisterBenchmark("CardsToPdf/cards:1000", cardsToPdf, std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
