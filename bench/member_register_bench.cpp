// Timings of the member register window on a register of realistic size:
//   velorina-member-bench [--members=N] [benchmark options]
// Runs on the offscreen platform unless another one is chosen.
#include "bench_database.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "silent_prompt.h"
#include "ui/membros_window.h"
#include "ui/program_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace velorina {
namespace {

// A program folder with a register of memberCount members and a session on it.
class BenchRegister {
  public:
    explicit BenchRegister(int memberCount) : memberCount_(memberCount) {
        const QString path = createBenchDatabase(folder_);
        SqliteConnection connection(path, DataStore::defaultPassword());
        MemberGenerator().fill(connection, memberCount);
        session_ = std::make_unique<ProgramSession>(folder_.path(), DataStore::defaultPassword(),
                                                    prompt_, &QDate::currentDate, nullptr);
    }

    ProgramSession& session() { return *session_; }
    int memberCount() const { return memberCount_; }
    // A name no member has had yet, across every repetition of every benchmark: a name
    // used twice would time the refusal of a duplicate instead of a registration.
    QString freshMemberName() { return QStringLiteral("MEMBRO DE TESTE %1").arg(++namesGiven_); }
    // How many members carry this name, read on a connection of its own.
    int storedCount(const QString& name) {
        if (!checker_) {
            checker_ = std::make_unique<SqliteConnection>(
                QDir(folder_.path()).filePath(DataStore::databaseFileName()),
                DataStore::defaultPassword());
        }
        SqliteStatement count =
            checker_->prepare(QStringLiteral("SELECT count(*) FROM TBMembros WHERE Membro = ?"));
        count.bind({name});
        return count.step() ? static_cast<int>(count.columnInt64(0)) : 0;
    }

  private:
    int memberCount_;
    int namesGiven_ = 0;
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
    std::unique_ptr<SqliteConnection> checker_;
};

// The window built, opened (lists, name box and member list filled), shown and laid out.
void openMemberRegister(benchmark::State& state, BenchRegister& bench) {
    for (auto _ : state) {
        auto* window = new MembrosWindow(bench.session(), nullptr);
        window->show();
        window->load();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const int shown =
            window->findChild<QTreeView*>(QStringLiteral("LstMembros"))->model()->rowCount();
        delete window;
        if (shown < bench.memberCount()) {
            state.SkipWithError("the member list did not show the whole roll");
            state.ResumeTiming();
            break;
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// One new member registered through the window: the row and the counter written, the
// fields cleared, the member list and the name box reloaded and shown.
void registerMember(benchmark::State& state, BenchRegister& bench) {
    auto* window = new MembrosWindow(bench.session(), nullptr);
    window->show();
    window->load();
    QCoreApplication::processEvents();
    const auto edit = [window](const char* name) {
        return window->findChild<QLineEdit*>(QString::fromUtf8(name));
    };
    const auto combo = [window](const char* name) {
        return window->findChild<QComboBox*>(QString::fromUtf8(name));
    };
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = bench.freshMemberName();
        combo("CbMembro")->setEditText(name);
        edit("txtmae")->setText(QStringLiteral("MÃE DE TESTE"));
        combo("Cbdia1")->setEditText(QStringLiteral("12"));
        combo("CBMes1")->setEditText(QStringLiteral("MAIO"));
        combo("CBAno1")->setEditText(QStringLiteral("1990"));
        for (const char* option : {"Opt1professo", "OptionF", "Optsede"}) {
            window->findChild<QRadioButton*>(QString::fromUtf8(option))->setChecked(true);
        }
        state.ResumeTiming();
        window->findChild<QAbstractButton*>(QStringLiteral("cmdCadMembro"))->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (bench.storedCount(name) != 1) {
            state.SkipWithError("the member was not registered");
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
    }
    delete window;
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const int members = takeCountOption(argc, argv, "--members=", 10000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members...\n", members);
    BenchRegister bench(members);
    const std::string suffix = "/members:" + std::to_string(members);
    benchmark::RegisterBenchmark(("OpenMemberRegister" + suffix).c_str(), openMemberRegister,
                                 std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    benchmark::RegisterBenchmark(("RegisterMemberAndReloadList" + suffix).c_str(), registerMember,
                                 std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
