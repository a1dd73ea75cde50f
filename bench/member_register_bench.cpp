// Timings of the member register window on a register of realistic size:
//   velorina-member-bench [--members=N] [--servidor] [benchmark options]
// With --servidor the register is on the PostgreSQL server VELORINA_TEST_SERVER names (see
// scripts/test_server.sh); the floors stay those of the file.
// Runs on the offscreen platform unless another one is chosen.
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_login.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/database_settings.h"
#include "data/fresh_schema.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "silent_prompt.h"
#include "ui/membros_window.h"
#include "ui/program_session.h"
#include "ui/row_list.h"

#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velorina {
namespace {

// A program folder with a register of memberCount members and a session on it.
class BenchRegister {
  public:
    BenchRegister(int memberCount, bool onServer) : memberCount_(memberCount) {
        const QString path = createBenchDatabase(folder_);
        {
            SqliteConnection connection(path, DataStore::defaultPassword());
            MemberGenerator().fill(connection, memberCount);
        }
        if (onServer) {
            moveBenchDatabaseToServer(folder_);
        }
        session_ = logInToMainMenu(folder_.path(), prompt_);
    }

    ProgramSession& session() { return *session_; }
    // Ends the session and logs in again: the new session's connection has read little
    // beyond what the main menu reads.
    void logInAgain() {
        session_.reset();
        session_ = logInToMainMenu(folder_.path(), prompt_);
    }
    int memberCount() const { return memberCount_; }
    // A name no member has had yet, across every repetition of every benchmark: a name
    // used twice would time the refusal of a duplicate instead of a registration.
    QString freshMemberName() { return QStringLiteral("MEMBRO DE TESTE %1").arg(++namesGiven_); }
    QString databasePath() const {
        return QDir(folder_.path()).filePath(DataStore::databaseFileName());
    }
    // How many members carry this name, read on a connection of its own.
    int storedCount(const QString& name) {
        return count(QStringLiteral("SELECT count(*) FROM TBMembros WHERE Membro = ?"), {name});
    }
    // How many members are active, and so listed.
    int activeCount() {
        return count(QStringLiteral("SELECT count(*) FROM TBMembros WHERE Ativo = 'SIM'"), {});
    }

  private:
    int count(const QString& sql, const QVariantList& params) {
        if (!checker_) {
            const DatabaseChoice choice = configuredDatabase(folder_.path());
            if (choice.onServer) {
                checker_ = std::make_unique<ServerConnection>(choice.server);
            } else {
                checker_ = std::make_unique<SqliteConnection>(databasePath(),
                                                              DataStore::defaultPassword());
            }
        }
        Statement count = checker_->prepare(sql);
        count.bind(params);
        return count.step() ? static_cast<int>(count.columnInt64(0)) : 0;
    }

    int memberCount_;
    int namesGiven_ = 0;
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
    std::unique_ptr<Connection> checker_;
};

// The columns the member list shows, of the active members: what opening the register
// must read at least.
const char* const kListedMembers =
    "SELECT codigo, Membro, Dia1, Mes1, Ano1, Pai, Mae, Ecivil, Rua, bairro, CIDADE, Telefone, "
    "Celular, Email, profissão, alfabetizacao, Nacionalidade, Professo, OndeCongrega, "
    "dataCadastro, registro, Naturalidade, AtaArrolamento, Sexo, Conjuge, Dia2, Mes2, Ano2, "
    "FormaAdmissao, DataAdmissao FROM TBMembros WHERE Ativo = 'SIM'";

double listFloorMs(BenchRegister& bench) {
    RawConnection raw(bench.databasePath());
    return medianCpuMs(5, [&] { stepEveryColumn(raw.handle(), kListedMembers); });
}

// The same loop on a connection that has read nothing yet (its key already derived, as a
// login does): the engine reads and deciphers every page of the register.
double firstListFloorMs(BenchRegister& bench) {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        RawConnection raw(bench.databasePath());
        raw.execute("SELECT count(*) FROM sqlite_master");
        const double start = processCpuMs();
        stepEveryColumn(raw.handle(), kListedMembers);
        times.push_back(processCpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The floors of writing one member: the plain engine writing one row, found by its key,
// and committing. Each write must change its row, so that a floor that writes nothing
// cannot pass for one.
class WriteFloor {
  public:
    explicit WriteFloor(BenchRegister& bench) : raw_(bench.databasePath()) {}

    // A new row inserted.
    double insertMs() {
        const double floor = medianCpuMs(kRuns, [&] {
            write("INSERT INTO TBMembros (Membro, Ativo) VALUES ('LINHA DO PISO', 'NÃO')", {});
        });
        raw_.execute("DELETE FROM TBMembros WHERE Membro = 'LINHA DO PISO'");
        return floor;
    }
    // One row's column rewritten, the row found by its code.
    double updateMs() {
        const qint64 code = addRow();
        int run = 0;
        const double floor = medianCpuMs(kRuns, [&] {
            const QByteArray mother = "MÃE " + QByteArray::number(++run);
            write("UPDATE TBMembros SET Mae = ?2 WHERE Codigo = ?1", code, mother);
            if (motherOf(code) != mother) {
                throw std::runtime_error("the floor's update did not change its row");
            }
        });
        removeRow(code);
        return floor;
    }
    // One row deleted by its code.
    double deleteMs() {
        std::vector<qint64> codes;
        for (int i = 0; i < kRuns; ++i) {
            codes.push_back(addRow());
        }
        size_t next = 0;
        return medianCpuMs(kRuns, [&] {
            const qint64 code = codes.at(next++);
            write("DELETE FROM TBMembros WHERE Codigo = ?1", code);
            if (motherOf(code) != "ninguém") {
                throw std::runtime_error("the floor's delete left its row");
            }
        });
    }

  private:
    static constexpr int kRuns = 21;

    qint64 addRow() {
        write("INSERT INTO TBMembros (Membro, Ativo) VALUES ('LINHA DO PISO', 'NÃO')", {});
        return sqlite3_last_insert_rowid(raw_.handle());
    }
    void removeRow(qint64 code) { write("DELETE FROM TBMembros WHERE Codigo = ?1", code); }

    // One statement in a transaction of its own; it must change exactly one row.
    void write(const char* sql, std::optional<qint64> code, const QByteArray& text = {}) {
        raw_.execute("BEGIN");
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw_.handle(), sql, -1, &statement, nullptr);
        if (code) {
            sqlite3_bind_int64(statement, 1, *code);
        }
        if (!text.isNull()) {
            sqlite3_bind_text(statement, 2, text.constData(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        const int stepped = sqlite3_step(statement);
        sqlite3_finalize(statement);
        raw_.execute("COMMIT");
        if (stepped != SQLITE_DONE || sqlite3_changes(raw_.handle()) != 1) {
            throw std::runtime_error("the floor's write did not change one row");
        }
    }
    // The mother's name the row of that code holds, "ninguém" when there is no such row.
    QByteArray motherOf(qint64 code) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw_.handle(), "SELECT Mae FROM TBMembros WHERE Codigo = ?", -1,
                           &statement, nullptr);
        sqlite3_bind_int64(statement, 1, code);
        QByteArray mother = "ninguém";
        if (sqlite3_step(statement) == SQLITE_ROW) {
            mother = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
        return mother;
    }

    RawConnection raw_;
};

int listedRows(QWidget* window) {
    return window->findChild<QTreeView*>(QStringLiteral("LstMembros"))->model()->rowCount();
}

int nameBoxEntries(QWidget* window) {
    return window->findChild<QComboBox*>(QStringLiteral("CbMembro"))->count();
}

// Times one opening and closing of the window (built, opened, shown and laid out, then
// closed); between the two, while the clock stands still, whileOpen looks at it. Returns
// how many members the list showed.
template <typename WhileOpen>
int openAndClose(benchmark::State& state, BenchRegister& bench, TimedCpu& cpu,
                 WhileOpen whileOpen) {
    cpu.start();
    auto* window = new MembrosWindow(bench.session(), nullptr);
    window->show();
    window->load();
    QCoreApplication::processEvents();
    cpu.stop();
    state.PauseTiming();
    const int shown = listedRows(window);
    whileOpen();
    state.ResumeTiming();
    cpu.start();
    delete window;
    QCoreApplication::processEvents();
    cpu.stop();
    return shown;
}

// The window opened and closed again, on a session that has opened it before.
void openMemberRegister(benchmark::State& state, BenchRegister& bench) {
    QCoreApplication::processEvents();
    releaseFreeMemory();
    const double before = memoryInUseMb();
    double held = 0;
    TimedCpu cpu;
    for (auto _ : state) {
        const int shown = openAndClose(state, bench, cpu, [&] { held = memoryInUseMb() - before; });
        if (shown != bench.activeCount()) {
            state.SkipWithError("the member list did not show the whole roll");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), listFloorMs(bench));
    state.counters["openMB"] = held;
}

// The first opening after a login: the window opened and closed on a session whose
// connection has read nothing of the roll yet, as when the secretary has just come in.
void firstOpenAfterLogin(benchmark::State& state, BenchRegister& bench) {
    TimedCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        bench.logInAgain();
        state.ResumeTiming();
        const int shown = openAndClose(state, bench, cpu, [] {});
        if (shown != bench.activeCount()) {
            state.SkipWithError("the member list did not show the whole roll");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                firstListFloorMs(bench));
}

// An open member register window and its controls.
class OpenWindow {
  public:
    explicit OpenWindow(BenchRegister& bench)
        : window_(new MembrosWindow(bench.session(), nullptr)) {
        window_->show();
        window_->load();
        QCoreApplication::processEvents();
    }
    ~OpenWindow() { delete window_; }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    QWidget* window() const { return window_; }
    QLineEdit* edit(const char* name) const {
        return window_->findChild<QLineEdit*>(QString::fromUtf8(name));
    }
    QComboBox* combo(const char* name) const {
        return window_->findChild<QComboBox*>(QString::fromUtf8(name));
    }
    void click(const char* button) const {
        window_->findChild<QAbstractButton*>(QString::fromUtf8(button))->click();
        QCoreApplication::processEvents();
    }
    // Chooses a row of the member list as a click does; returns the name it shows.
    QString chooseRow(int row) const {
        auto* list = window_->findChild<RowList*>(QStringLiteral("LstMembros"));
        list->chooseRow(row);
        QCoreApplication::processEvents();
        return list->model()->index(row, 1).data().toString();
    }

  private:
    MembrosWindow* window_;
};

// One new member registered through the window: the row and the counter written, the
// fields cleared, the member put in the list and the name box and shown.
void registerMember(benchmark::State& state, BenchRegister& bench) {
    OpenWindow open(bench);
    TimedCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = bench.freshMemberName();
        const int listed = listedRows(open.window());
        open.combo("CbMembro")->setEditText(name);
        open.edit("txtmae")->setText(QStringLiteral("MÃE DE TESTE"));
        open.combo("Cbdia1")->setEditText(QStringLiteral("12"));
        open.combo("CBMes1")->setEditText(QStringLiteral("MAIO"));
        open.combo("CBAno1")->setEditText(QStringLiteral("1990"));
        QComboBox* admission = open.combo("CBFormaAdmissao");
        admission->setCurrentIndex(admission->findText(QStringLiteral("TRANSFERÊNCIA")));
        for (const char* option : {"Opt1professo", "OptionF", "Optsede"}) {
            open.window()->findChild<QRadioButton*>(QString::fromUtf8(option))->setChecked(true);
        }
        state.ResumeTiming();
        cpu.start();
        open.click("cmdCadMembro");
        cpu.stop();
        state.PauseTiming();
        const bool done = bench.storedCount(name) == 1 && listedRows(open.window()) == listed + 1 &&
                          nameBoxEntries(open.window()) == listed + 1;
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the member was not registered and listed");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                WriteFloor(bench).insertMs());
}

// One listed member chosen, renamed and altered through the window.
void alterMember(benchmark::State& state, BenchRegister& bench) {
    OpenWindow open(bench);
    TimedCpu cpu;
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        row = (row + 7919) % std::max(listedRows(open.window()), 1);
        open.chooseRow(row);
        const QString name = bench.freshMemberName();
        open.combo("CbMembro")->setEditText(name);
        const int listed = listedRows(open.window());
        state.ResumeTiming();
        cpu.start();
        open.click("cmdAlterarMembro");
        cpu.stop();
        state.PauseTiming();
        const bool done = bench.storedCount(name) == 1 && listedRows(open.window()) == listed;
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the member was not altered");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                WriteFloor(bench).updateMs());
}

// One listed member chosen and deleted through the window (Yes to the question).
void deleteMember(benchmark::State& state, BenchRegister& bench) {
    OpenWindow open(bench);
    TimedCpu cpu;
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        row = (row + 7919) % std::max(listedRows(open.window()), 1);
        const QString name = open.chooseRow(row);
        const int stored = bench.storedCount(name);
        const int listed = listedRows(open.window());
        state.ResumeTiming();
        cpu.start();
        open.click("Excluir");
        cpu.stop();
        state.PauseTiming();
        const bool done =
            bench.storedCount(name) == stored - 1 && listedRows(open.window()) == listed - 1;
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the member was not deleted");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                WriteFloor(bench).deleteMs());
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    chooseOffscreenUnlessSet();
    QApplication application(argc, argv);
    const int members = takeCountOption(argc, argv, "--members=", 10000);
    const bool onServer = takeServerOption(argc, argv);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members...\n", members);
    BenchRegister bench(members, onServer);
    const std::string suffix =
        "/members:" + std::to_string(members) + (onServer ? "/servidor" : "");
    const auto timed = [&](const char* name, void (*function)(benchmark::State&, BenchRegister&)) {
        benchmark::RegisterBenchmark((name + suffix).c_str(), function, std::ref(bench))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    };
    timed("OpenAndCloseMemberRegister", openMemberRegister);
    timed("FirstOpenAfterLogin", firstOpenAfterLogin);
    timed("RegisterMember", registerMember);
    timed("AlterMember", alterMember);
    timed("DeleteMember", deleteMember);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
