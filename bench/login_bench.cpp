// Timings of the start and the login of a church whose file has its own key, on a register
// of realistic size:
//   velorina-login-bench [--members=N] [benchmark options]   (N is 100,000 unless given)
// StartToLoginWindow: the program's session made and started until the login window is
// shown. The church and its users come from the slot file: nothing of the database is read.
// StartToLoginWindowOlderFile: the same on a file still under the older key, as every start
// was before the church key (the database checked before the login).
// PasswordToMainMenu: the password typed and "Acessar" pressed until the main menu is shown:
// the user's slot opened at the program's cost (Argon2id, libsodium's moderate limits), the
// file checked, the upkeep of the login and the main menu.
// Each beside the floor of opening the file with the church key given raw.
// Runs on the offscreen platform unless another one is chosen.
#include "app/older_file_move.h"
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "keys/church_key.h"
#include "member_generator.h"
#include "silent_prompt.h"
#include "ui/program_session.h"
#include "ui/screen_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace velorina {
namespace {

const QString kPassword = QStringLiteral("senha do banco de teste");

// Two program folders with the same generated register: one moved to a church key of its
// own, with a slot at the program's cost for the register's user, and one left under the
// older key.
class LoginBench {
  public:
    explicit LoginBench(int memberCount) {
        const QString older = createBenchDatabase(olderFolder_);
        {
            SqliteConnection connection(older, DataStore::defaultPassword());
            MemberGenerator().fill(connection, memberCount);
        }
        const QString keyed = QDir(keyedFolder_.path()).filePath(DataStore::databaseFileName());
        if (!QFile::copy(older, keyed)) {
            throw std::runtime_error("cannot copy the register");
        }
        SilentPrompt prompt;
        DataStore store(keyedFolder_.path(), DataStore::defaultPassword(), prompt);
        const OlderFileMove move = moveToChurchKey(
            store, QStringLiteral("IGREJA PRESBITERIANA CENTRAL"),
            {{MemberGenerator::userName(), kPassword}}, {MemberGenerator::userName()});
        if (!move.done) {
            throw std::runtime_error(move.message.toStdString());
        }
        keyText_ = store.password();
        store.releaseFile();
    }

    QString keyedFolder() const { return keyedFolder_.path(); }
    QString olderFolder() const { return olderFolder_.path(); }
    // The floor: the file opened with the church key given raw, its schema read.
    void openWithRawKey() const {
        SqliteConnection file(QDir(keyedFolder_.path()).filePath(DataStore::databaseFileName()),
                              keyText_);
    }

  private:
    QTemporaryDir olderFolder_;
    QTemporaryDir keyedFolder_;
    QString keyText_;
};

// A session made and started until its login window is shown.
std::unique_ptr<ProgramSession> startToLoginWindow(const QString& folder, Prompt& prompt) {
    auto session = std::make_unique<ProgramSession>(folder, DataStore::defaultPassword(), prompt,
                                                    &QDate::currentDate, nullptr);
    session->start();
    QCoreApplication::processEvents();
    return session;
}

double rawKeyFloorMs(const LoginBench& bench) {
    return medianCpuMs(20, [&bench] { bench.openWithRawKey(); });
}

void startToLogin(benchmark::State& state, const LoginBench& bench, bool keyed) {
    const QString folder = keyed ? bench.keyedFolder() : bench.olderFolder();
    const double floorMs = rawKeyFloorMs(bench);
    SilentPrompt prompt;
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        std::unique_ptr<ProgramSession> session = startToLoginWindow(folder, prompt);
        cpu.stop();
        ScreenWindow* login = session->window(QStringLiteral("UsrLogin"));
        state.PauseTiming();
        const bool shown = login != nullptr && login->isVisible();
        session.reset();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the login window was not shown");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), floorMs);
}

void passwordToMainMenu(benchmark::State& state, const LoginBench& bench) {
    const double floorMs = rawKeyFloorMs(bench);
    SilentPrompt prompt;
    TimedCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ProgramSession> session = startToLoginWindow(bench.keyedFolder(), prompt);
        QWidget* login = session->window(QStringLiteral("UsrLogin"));
        login->findChild<QComboBox*>(QStringLiteral("Combo5"))
            ->setEditText(MemberGenerator::userName());
        login->findChild<QLineEdit*>(QStringLiteral("txtSenha"))->setText(kPassword);
        auto* enter = login->findChild<QAbstractButton*>(QStringLiteral("cmdLogin"));
        state.ResumeTiming();
        cpu.start();
        enter->click();
        QCoreApplication::processEvents();
        cpu.stop();
        state.PauseTiming();
        const bool entered = session->window(QStringLiteral("UsrPrincipal")) != nullptr;
        session.reset();
        state.ResumeTiming();
        if (!entered) {
            state.SkipWithError("the main menu was not shown");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), floorMs);
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    chooseOffscreenUnlessSet();
    QApplication application(argc, argv);
    const int members = takeCountOption(argc, argv, "--members=", 100000);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members and moving it to a church key...\n",
                 members);
    const LoginBench bench(members);
    const std::string suffix = "/members:" + std::to_string(members);
    benchmark::RegisterBenchmark(("StartToLoginWindow" + suffix).c_str(), startToLogin,
                                 std::cref(bench), true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("StartToLoginWindowOlderFile" + suffix).c_str(), startToLogin,
                                 std::cref(bench), false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("PasswordToMainMenu" + suffix).c_str(), passwordToMainMenu,
                                 std::cref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::RegisterBenchmark("OpenFileWithRawKey", [&bench](benchmark::State& state) {
        for (auto _ : state) {
            bench.openWithRawKey();
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
