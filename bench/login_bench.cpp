// Timings of the start and the login of a church whose file has its own key, on a register
// of realistic size:
//   velorina-login-bench [--members=N] [--pasta=FOLDER] [benchmark options]
// N is 100,000 unless given. With --pasta the two program folders are made in FOLDER once
// and used again by the next runs (a register of a million members takes minutes to make).
// Every session ends through the program's end, as the secretary's does: each start follows
// a clean close.
// StartToLoginWindow: the program's session made and started until the login window is
// shown. The church and its users come from the slot file: nothing of the database is read.
// StartToLoginWindowOlderFile: the same on a file still under the older key (the file's
// header and schema checked before the login).
// PasswordToMainMenu: the password typed and "Acessar" pressed until the main menu is shown:
// the user's slot opened at the program's cost (Argon2id, libsodium's moderate limits), the
// file's header and schema checked, the upkeep of the login and the main menu. Its floor is
// the key derivation and the opening of the file with the church key given raw;
// over_kdf_ms is its wall time beyond the key derivation's.
// KeyDerivation: Argon2id at the program's cost alone.
// The start timings are beside the floor of opening the file with the church key given raw.
// Runs on the offscreen platform unless another one is chosen.
#include "app/older_file_move.h"
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "keys/church_key.h"
#include "keys/slot_cost.h"
#include "keys/slot_file.h"
#include "keys/slot_file_store.h"
#include "keys/user_slot.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace velorina {
namespace {

const QString kPassword = QStringLiteral("senha do banco de teste");

// Two program folders with the same generated register: one moved to a church key of its
// own, with a slot at the program's cost for the register's user, and one left under the
// older key. Made in temporary folders, or in kept ones that a later run finds made.
class LoginBench {
  public:
    LoginBench(int memberCount, const QString& keptFolder) {
        if (keptFolder.isEmpty()) {
            temporary_.emplace();
        }
        const QString base = keptFolder.isEmpty() ? temporary_->path() : keptFolder;
        olderFolder_ = QDir(base).filePath(QStringLiteral("antigo"));
        keyedFolder_ = QDir(base).filePath(QStringLiteral("chave"));
        const QString done = QDir(base).filePath(QStringLiteral("pronto"));
        if (!QFile::exists(done)) {
            make(memberCount);
            QFile mark(done);
            if (!mark.open(QIODevice::WriteOnly)) {
                throw std::runtime_error("cannot mark the kept folders made");
            }
        }
        // The church key's raw text, for the floor: the register's user's slot opened.
        const SlotFileReading keySlots = readSlotFile(
            slotFilePathFor(QDir(keyedFolder_).filePath(DataStore::databaseFileName())));
        const SlotOpening opened =
            keySlots.read() ? keySlots.file.openChurchKey(MemberGenerator::userName(), kPassword)
                            : SlotOpening{};
        if (!opened.opened()) {
            throw std::runtime_error("the register's user's slot does not open");
        }
        keyText_ = opened.key->sqlcipherKeyText();
    }

    QString keyedFolder() const { return keyedFolder_; }
    QString olderFolder() const { return olderFolder_; }
    // The floor: the file opened with the church key given raw, its schema read.
    void openWithRawKey() const {
        SqliteConnection file(QDir(keyedFolder_).filePath(DataStore::databaseFileName()), keyText_);
    }

  private:
    void make(int memberCount) {
        if (!QDir().mkpath(olderFolder_) || !QDir().mkpath(keyedFolder_)) {
            throw std::runtime_error("cannot make the program folders");
        }
        const QString older = QDir(olderFolder_).filePath(DataStore::databaseFileName());
        QFile::remove(older);
        {
            QTemporaryDir fresh;
            if (!QFile::copy(createBenchDatabase(fresh), older)) {
                throw std::runtime_error("cannot copy the fresh database");
            }
        }
        {
            SqliteConnection connection(older, DataStore::defaultPassword());
            MemberGenerator().fill(connection, memberCount);
        }
        const QString keyed = QDir(keyedFolder_).filePath(DataStore::databaseFileName());
        QFile::remove(keyed);
        if (!QFile::copy(older, keyed)) {
            throw std::runtime_error("cannot copy the register");
        }
        SilentPrompt prompt;
        DataStore store(keyedFolder_, DataStore::defaultPassword(), prompt);
        const OlderFileMove move = moveToChurchKey(
            store, QStringLiteral("IGREJA PRESBITERIANA CENTRAL"),
            {{MemberGenerator::userName(), kPassword}}, {MemberGenerator::userName()});
        if (!move.done) {
            throw std::runtime_error(move.message.toStdString());
        }
        store.releaseFile();
    }

    std::optional<QTemporaryDir> temporary_;
    QString olderFolder_;
    QString keyedFolder_;
    QString keyText_;
};

// Takes "--pasta=FOLDER" out of the arguments; an empty text when it is not there.
QString takeFolderOption(int& argc, char** argv) {
    const char* option = "--pasta=";
    QString folder;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0) {
            folder = QString::fromLocal8Bit(argv[i] + std::strlen(option));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return folder;
}

// A session made and started until its login window is shown.
std::unique_ptr<ProgramSession> startToLoginWindow(const QString& folder, Prompt& prompt) {
    auto session = std::make_unique<ProgramSession>(folder, DataStore::defaultPassword(), prompt,
                                                    &QDate::currentDate, nullptr);
    session->start();
    QCoreApplication::processEvents();
    return session;
}

// Ends the session through the program's end, as the secretary's "Sair" does: the file is
// marked closed cleanly.
void endSession(std::unique_ptr<ProgramSession>& session) {
    session->endProgram();
    QCoreApplication::processEvents();
    session.reset();
}

// The login window with the register's user and password typed; "Acessar" to press.
QAbstractButton* typePassword(ProgramSession& session) {
    QWidget* login = session.window(QStringLiteral("UsrLogin"));
    if (login == nullptr) {
        throw std::runtime_error("the login window was not shown");
    }
    login->findChild<QComboBox*>(QStringLiteral("Combo5"))
        ->setEditText(MemberGenerator::userName());
    login->findChild<QLineEdit*>(QStringLiteral("txtSenha"))->setText(kPassword);
    return login->findChild<QAbstractButton*>(QStringLiteral("cmdLogin"));
}

// One session on each folder, ended cleanly, before anything is timed: a folder just made
// owes the whole page check, which its first start (or login) makes.
void closeCleanlyOnce(const LoginBench& bench) {
    SilentPrompt prompt;
    std::unique_ptr<ProgramSession> older = startToLoginWindow(bench.olderFolder(), prompt);
    endSession(older);
    std::unique_ptr<ProgramSession> keyed = startToLoginWindow(bench.keyedFolder(), prompt);
    typePassword(*keyed)->click();
    QCoreApplication::processEvents();
    if (keyed->window(QStringLiteral("UsrPrincipal")) == nullptr) {
        throw std::runtime_error("the main menu was not shown");
    }
    endSession(keyed);
}

double rawKeyFloorMs(const LoginBench& bench) {
    return medianCpuMs(20, [&bench] { bench.openWithRawKey(); });
}

// Argon2id at the program's cost: what opening a user's slot spends.
void deriveKey() {
    spendLikeASlot(SlotCost::programCost());
}

double medianWallMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer wall;
        wall.start();
        work();
        times.push_back(static_cast<double>(wall.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
        endSession(session);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the login window was not shown");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), floorMs);
}

void passwordToMainMenu(benchmark::State& state, const LoginBench& bench) {
    const double derivationCpuMs = medianCpuMs(3, deriveKey);
    const double derivationWallMs = medianWallMs(3, deriveKey);
    const double floorMs = derivationCpuMs + rawKeyFloorMs(bench);
    SilentPrompt prompt;
    TimedCpu cpu;
    double wallMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ProgramSession> session = startToLoginWindow(bench.keyedFolder(), prompt);
        QAbstractButton* enter = typePassword(*session);
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        cpu.start();
        enter->click();
        QCoreApplication::processEvents();
        cpu.stop();
        wallMs += static_cast<double>(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const bool entered = session->window(QStringLiteral("UsrPrincipal")) != nullptr;
        endSession(session);
        state.ResumeTiming();
        if (!entered) {
            state.SkipWithError("the main menu was not shown");
            break;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    reportFloor(state, cpu.totalMs() / iterations, floorMs);
    state.counters["kdf_ms"] = derivationWallMs;
    state.counters["over_kdf_ms"] = wallMs / iterations - derivationWallMs;
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    chooseOffscreenUnlessSet();
    QApplication application(argc, argv);
    const int members = takeCountOption(argc, argv, "--members=", 100000);
    const QString keptFolder = takeFolderOption(argc, argv);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members and moving it to a church key...\n",
                 members);
    const LoginBench bench(members, keptFolder);
    closeCleanlyOnce(bench);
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
    benchmark::RegisterBenchmark("KeyDerivation",
                                 [](benchmark::State& state) {
                                     for (auto _ : state) {
                                         deriveKey();
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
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
