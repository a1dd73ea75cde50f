// Opening and closing every screen of the main menu on a register of realistic size:
//   velorina-screen-bench [--members=N] [--servidor] [benchmark options]
// Each screen is opened as the main menu opens it, by its name in the program's catalog;
// once open, it must show what the register holds (the rows of its list, the entries of its
// member box), counted on the file. Its floor is the plain step loop over the rows and
// columns that screen reads, on the file. With --servidor the register is on the
// PostgreSQL server VELORINA_TEST_SERVER names (see scripts/test_server.sh); the counts and
// the floors stay those of the file, which holds the same rows.
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_login.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "silent_prompt.h"
#include "ui/program_session.h"
#include "ui/screen_window.h"

#include <sqlite3.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velorina {
namespace {

class BenchRegister {
  public:
    BenchRegister(int memberCount, bool onServer) {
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
    QString databasePath() const {
        return QDir(folder_.path()).filePath(DataStore::databaseFileName());
    }

  private:
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
};

// A control of an open screen and what it must show: a list's rows or a box's entries, as
// many as count (a query on the file giving one number) says; with no count, a text box
// that must show a whole number.
struct Shown {
    const char* control;
    const char* count;
};

// One screen of the catalog: what it shows, and the queries whose plain step loop is its
// floor (the rows and columns it reads; none for a screen that reads no table).
struct ScreenCase {
    const char* screen;
    const char* benchName;
    std::vector<Shown> shown;
    std::vector<const char*> reads;
};

const char* const kActive = "SELECT count(*) FROM TBMembros WHERE Ativo = 'SIM'";
const char* const kEveryone = "SELECT count(*) FROM TBMembros";
const char* const kActiveFacts =
    "SELECT Codigo, Membro, registro, Dia1, Mes1, Ano1 FROM TBMembros WHERE Ativo = 'SIM'";
const char* const kEveryFact = "SELECT Codigo, Membro, registro, Dia1, Mes1, Ano1 FROM TBMembros";
const char* const kLookups[] = {"SELECT * FROM TBCongregacoes", "SELECT * FROM TBdias",
                                "SELECT * FROM TBmeses", "SELECT * FROM TBAnos"};

std::vector<const char*> withLookups(std::vector<const char*> reads) {
    reads.insert(reads.end(), std::begin(kLookups), std::end(kLookups));
    return reads;
}

std::vector<ScreenCase> screenCases() {
    return {
        {"uSRmENSAGEM", "ExitDialog", {}, {}},
        {"UsrAlterarSenha",
         "Users",
         {{"CBUsuario", "SELECT count(*) FROM TBSenha"}},
         {"SELECT * FROM TBSenha"}},
        {"USRIgrejas",
         "Church",
         {{"LstIgreja", "SELECT count(*) FROM TbIgrejas"}},
         {"SELECT * FROM TbIgrejas"}},
        {"UsrCongregacoes",
         "Congregations",
         {{"LstCongregacao", "SELECT count(*) FROM TBCongregacoes"}},
         {"SELECT * FROM TBCongregacoes", "SELECT * FROM TbIgrejas"}},
        {"UsrCadMembros",
         "MemberRegister",
         {{"LstMembros", kActive}, {"CbMembro", kActive}},
         withLookups({"SELECT codigo, Membro, Dia1, Mes1, Ano1, Pai, Mae, Ecivil, Rua, bairro, "
                      "CIDADE, Telefone, Celular, Email, profissão, alfabetizacao, Nacionalidade, "
                      "Professo, OndeCongrega, dataCadastro, registro, Naturalidade, "
                      "AtaArrolamento, Sexo, Conjuge, Dia2, Mes2, Ano2, FormaAdmissao, "
                      "DataAdmissao FROM TBMembros WHERE Ativo = 'SIM'"})},
        {"UsrCadPastores",
         "Pastors",
         {{"LstPastores", "SELECT count(*) FROM TBPastores WHERE Ativo = 'SIM'"}},
         withLookups({"SELECT * FROM TBPastores WHERE Ativo = 'SIM'"})},
        {"UsrCadOficiais",
         "Officers",
         {{"LstOficiais", "SELECT count(*) FROM TBOficiais WHERE Ativo = 'SIM'"},
          {"CbMembro", "SELECT count(*) FROM TBMembros WHERE Ativo = 'SIM' AND Sexo LIKE 'M%'"}},
         {"SELECT * FROM TBOficiais WHERE Ativo = 'SIM'",
          "SELECT Codigo, Membro, registro, Dia1, Mes1, Ano1 FROM TBMembros "
          "WHERE Ativo = 'SIM' AND Sexo LIKE 'M%'"}},
        {"UsrCargosConselho",
         "Council",
         {{"CBTesoureiro",
           "SELECT (SELECT count(*) FROM TBMembros WHERE Professo = 'SIM') + (SELECT count(*) "
           "FROM TBOficiais WHERE Ativo LIKE 'SIM%' AND CargoOficial LIKE 'PRESBÍTERO%')"}},
         {"SELECT Membro FROM TBMembros WHERE Professo = 'SIM'",
          "SELECT * FROM TBOficiais WHERE Ativo LIKE 'SIM%'", "SELECT * FROM TBAnos"}},
        {"UsrJunta",
         "Board",
         {{"CBPresidente",
           "SELECT count(*) FROM TBOficiais WHERE Ativo LIKE 'SIM%' AND CargoOficial LIKE "
           "'DIÁCONO%'"}},
         {"SELECT * FROM TBOficiais WHERE Ativo LIKE 'SIM%'", "SELECT * FROM TBAnos"}},
        {"UsrRelAniversarioSede",
         "ReportConsole",
         {{"CBMembro3", kActive}},
         {"SELECT Membro FROM TBMembros WHERE Ativo = 'SIM'", "SELECT * FROM TBCongregacoes",
          "SELECT * FROM TBPastores WHERE Ativo = 'SIM'", "SELECT * FROM TbIgrejas"}},
        {"UsrMovimentacao",
         "Movements",
         {{"LstMembros", kActive}},
         {"SELECT Codigo, Membro, registro, OndeCongrega FROM TBMembros WHERE Ativo = 'SIM'"}},
        {"UsrCopiaSeguranca", "Backups", {{"LstCopias", "SELECT 0"}}, {}},
        {"UsrDados",
         "StatisticsSheet",
         {{"txtCTotalFim", nullptr}, {"txtNTotalFim", nullptr}},
         {"SELECT Codigo, Sexo FROM TBMembros",
          "SELECT CodigoMembro, Tipo, Forma, Data, Comungante FROM TBMovimentos"}},
        {"UsrSociedades", "Societies", {{"CbMembro", kActive}}, {kActiveFacts}},
        {"UsrRolMembros",
         "MemberRoll",
         {{"LstRol", kActive}},
         {"SELECT Codigo, registro, Membro, OndeCongrega, Professo, Ativo, falecido, excluido, "
          "Transferido, RolSeparado, disciplina FROM TBMembros WHERE Ativo = 'SIM'"}},
        {"UsrDadosMembro", "MemberData", {{"CBMembroLgpd", kEveryone}}, {kEveryFact}},
        {"UsrDocumentos", "Documents", {{"CBMembroDocumento", kEveryone}}, {kEveryFact}},
        {"UsrEscolaDominical",
         "SundaySchool",
         {{"CbClasse", "SELECT count(*) FROM TBEDClasses"}},
         {"SELECT * FROM TBEDClasses"}},
        {"UsrEscolaClasses",
         "SundaySchoolClasses",
         {{"LstClasses", "SELECT count(*) FROM TBEDClasses"}, {"CbProfessor", kActive}},
         {kActiveFacts, "SELECT * FROM TBEDClasses"}},
        {"UsrEscolaAlunos",
         "SundaySchoolStudents",
         {{"LstAlunos", "SELECT count(*) FROM TBEDAlunos"}, {"CbMembro", kActive}},
         {kActiveFacts, "SELECT * FROM TBEDAlunos", "SELECT * FROM TBEDClasses"}},
    };
}

qint64 countOnFile(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    const qint64 count =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

// How many rows or entries a control of the window shows; none when it has no such
// control.
std::optional<qint64> shownCount(QWidget* window, const char* control) {
    const QString name = QString::fromUtf8(control);
    if (auto* box = window->findChild<QComboBox*>(name)) {
        return box->count();
    }
    if (auto* list = window->findChild<QAbstractItemView*>(name)) {
        return list->model() != nullptr ? list->model()->rowCount() : 0;
    }
    return std::nullopt;
}

// What is wrong with what the open window shows; empty when it shows what it must.
std::string shownWrongly(QWidget* window, const ScreenCase& screen,
                         const std::vector<qint64>& expected) {
    if (!window->isVisible()) {
        return "the window did not open";
    }
    for (size_t i = 0; i < screen.shown.size(); ++i) {
        const Shown& shown = screen.shown[i];
        if (shown.count == nullptr) {
            auto* edit = window->findChild<QLineEdit*>(QString::fromUtf8(shown.control));
            bool number = false;
            if (edit == nullptr || (edit->text().toLongLong(&number), !number)) {
                return std::string(shown.control) + " shows no number";
            }
            continue;
        }
        const std::optional<qint64> count = shownCount(window, shown.control);
        if (!count) {
            return std::string("no control ") + shown.control;
        }
        if (*count != expected[i]) {
            return std::string(shown.control) + " shows " + std::to_string(*count) + " of " +
                   std::to_string(expected[i]);
        }
    }
    return {};
}

ScreenWindow* openScreen(ProgramSession& session, const QString& name) {
    session.openScreen(name);
    QCoreApplication::processEvents();
    ScreenWindow* window = session.window(name);
    if (window == nullptr) {
        throw std::runtime_error("the screen " + name.toStdString() + " did not open");
    }
    return window;
}

void closeScreen(ProgramSession& session, const QString& name) {
    session.closeScreen(name);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The screen opened from the main menu, shown and drawn, then closed and freed. A first
// opening, untimed, brings its tables up to date; the counts are then taken on the file.
void openAndClose(benchmark::State& state, BenchRegister& bench, const ScreenCase& screen) {
    ProgramSession& session = bench.session();
    const QString name = QString::fromUtf8(screen.screen);
    openScreen(session, name);
    closeScreen(session, name);
    RawConnection raw(bench.databasePath());
    std::vector<qint64> expected;
    for (const Shown& shown : screen.shown) {
        expected.push_back(shown.count != nullptr ? countOnFile(raw.handle(), shown.count) : 0);
    }
    releaseFreeMemory();
    const double before = memoryInUseMb();
    double held = 0;
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        ScreenWindow* window = openScreen(session, name);
        cpu.stop();
        state.PauseTiming();
        held = memoryInUseMb() - before;
        const std::string wrong = shownWrongly(window, screen, expected);
        state.ResumeTiming();
        cpu.start();
        closeScreen(session, name);
        cpu.stop();
        if (!wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            return;
        }
    }
    const double floor = medianCpuMs(3, [&] {
        for (const char* sql : screen.reads) {
            stepEveryColumn(raw.handle(), sql);
        }
    });
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), floor);
    state.counters["openMB"] = held;
    if (!expected.empty()) {
        state.counters["rows"] = static_cast<double>(expected.front());
    }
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
    const std::vector<ScreenCase> screens = screenCases();
    // Every screen the main menu can open is timed: one left out is an error, not a gap.
    for (const QString& name : bench.session().screenNames()) {
        const bool covered = std::any_of(screens.begin(), screens.end(), [&](const ScreenCase& s) {
            return name == QString::fromUtf8(s.screen);
        });
        if (!covered) {
            std::fprintf(stderr, "The screen %s has no case in this benchmark.\n",
                         qPrintable(name));
            return 1;
        }
    }
    const std::string suffix =
        "/members:" + std::to_string(members) + (onServer ? "/servidor" : "");
    for (const ScreenCase& screen : screens) {
        benchmark::RegisterBenchmark(
            ("OpenAndClose" + std::string(screen.benchName) + suffix).c_str(),
            [&bench, &screen](benchmark::State& state) { openAndClose(state, bench, screen); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(members >= 500000 ? 1 : 3)
            ->Repetitions(3)
            ->ReportAggregatesOnly();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
