// A save whose commit fails (a full disk, another station reading or writing the file, a
// disk error) is never reported as a success: the user reads one plain message saying what
// happened, nothing of the save is stored, and the fields keep what was typed so it can be tried
// again. Every kind of save of every screen is tried under each failure.
#include "app/error_report.h"
#include "app/program_context.h"
#include "app/user_accounts.h"
#include "app/usr_alterar_senha.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "members/usr_cad_membros.h"
#include "members/usr_movimentacao.h"
#include "registers/usr_cad_oficiais.h"
#include "registers/usr_cad_pastores.h"
#include "registers/usr_cargos_conselho.h"
#include "registers/usr_congregacoes.h"
#include "registers/usr_igrejas.h"
#include "registers/usr_junta.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "statistics/statistics_sheet.h"
#include "statistics/usr_dados.h"
#include "support/faulty_disk.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>

// Lets GoogleTest print a QString in failure messages as quoted text. It is found by
// argument-dependent lookup for the global QString.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velorina {
namespace {

using testing::FaultyDisk;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

using testing::QuietNavigator;

// Shows nothing. UsrDados needs a viewer to be built, and the statistics save must not open a
// report.
struct NoViewer : ReportViewer {
    void showReport(const ReportDesigner&, std::vector<StagingRow>) override {}
};

// The order matters: caseName indexes its names array by this enum's value.
enum class Failure { HeldLock, HeldWriteLock, DiskFull, DiskError };

// Declared ahead because Save's prepare takes the fixture by reference.
class FailedSave;

// One save of one screen: prepare opens the screen with its fields typed (a row to alter
// or delete already stored and chosen, the question's answer queued); save presses the
// button. tables are what the save writes; typed are the fields it must leave alone.
struct Save {
    std::string label;
    QStringList tables;
    // Runs before any failure is set, so what it stores through the screen is committed normally.
    std::function<std::unique_ptr<Screen>(FailedSave&)> prepare;
    std::function<void(Screen&)> save;
    QStringList typed;
};

// GoogleTest prints a parameter with this, so a failing case shows the save's label.
void PrintTo(const Save& save, std::ostream* out) {
    *out << save.label;
}

// Parameterised by one save and one failure. Its members are built in declaration order, so folder
// and prompt exist before the store, and store, prompt and report exist before the context that
// holds them.
class FailedSave : public ::testing::TestWithParam<std::tuple<Save, Failure>> {
  public:
    // The disk comes first and goes last: every connection of the test reads through it.
    FaultyDisk disk;
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    NoViewer viewer;
    // The clock is fixed at 1 March 2026, so anything a save derives from today stays the same
    // from run to run.
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 3, 1); }};

    // Writes one statement in its own unit and commits it. It is used by prepare steps, before any
    // failure is set.
    void sql(const QString& statement) {
        WriteUnit unit(store);
        store.connection().execute(statement);
        unit.commit();
    }

    // Every row of the tables, as text, in storage order.
    QStringList contents(const QStringList& tables) {
        QStringList rows;
        store.AbreDB();
        for (const QString& table : tables) {
            RecordSet rs;
            rs.open(&store.connection(), QStringLiteral("SELECT * FROM ") + table, CursorUse::List);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells{table};
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    cells << rs.text(i);
                }
                rows << cells.join(u'|');
            }
        }
        store.FechaDB();
        return rows;
    }

    void fail(Failure failure) {
        switch (failure) {
            case Failure::HeldLock:
                // Another station reads the file and goes on reading: the commit cannot
                // take the file, and is not left waiting for it.
                store.AbreDB();
                // The store is opened only to reach its file connection's handle. A zero timeout
                // makes a locked file report busy at once.
                sqlite3_busy_timeout(store.fileConnection().handle(), 0);
                store.FechaDB();
                // A second connection to the same file, with the same password, plays the other
                // station.
                holder_ = std::make_unique<SqliteConnection>(folder.databasePath(),
                                                             DataStore::defaultPassword());
                holder_->execute(QStringLiteral("BEGIN"));
                // A plain BEGIN takes no lock until the first read; this SELECT takes the read
                // lock that the open transaction then keeps.
                holder_->execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
                break;
            case Failure::HeldWriteLock:
                // Another station is writing and goes on writing: the save cannot begin its
                // own write, and is not left waiting for it.
                store.AbreDB();
                sqlite3_busy_timeout(store.fileConnection().handle(), 0);
                store.FechaDB();
                holder_ = std::make_unique<SqliteConnection>(folder.databasePath(),
                                                             DataStore::defaultPassword());
                // BEGIN IMMEDIATE takes the write lock at once, so the save's own write cannot
                // start while the holder lives.
                holder_->execute(QStringLiteral("BEGIN IMMEDIATE"));
                break;
            case Failure::DiskFull:
                // From here on, the faulty disk answers the database's writes with the given
                // SQLite result code.
                disk.failDatabaseWrites(SQLITE_FULL);
                break;
            case Failure::DiskError:
                disk.failDatabaseWrites(SQLITE_IOERR_WRITE);
                break;
        }
    }

    // Called straight after the save, so that contents() can read the tables again for the
    // comparison.
    void heal() {
        holder_.reset();
        disk.heal();
    }

    // Gives the condition whose message the user must read. Both lock failures map to Busy.
    // DiskError leaves the switch and, like any other value, falls to IoError.
    static EngineCondition conditionOf(Failure failure) {
        switch (failure) {
            case Failure::HeldLock:
            case Failure::HeldWriteLock:
                return EngineCondition::Busy;
            case Failure::DiskFull:
                return EngineCondition::DiskFull;
            case Failure::DiskError:
                break;
        }
        return EngineCondition::IoError;
    }

  private:
    std::unique_ptr<SqliteConnection> holder_;
};

// An unchecked cast: the caller must know which screen prepare built.
template <typename S>
S& as(Screen& screen) {
    return static_cast<S&>(screen);
}

// Chooses the list's last row, as a click would.
void chooseLastRow(RegisterScreen& screen) {
    ControlState& list = screen.form()[screen.listName()];
    list.selectedRow = static_cast<int>(list.rows.size()) - 1;
    screen.listRowChosen();
}

// Sets each field's text with no control event, in the map's key order.
void type(Screen& screen, const std::map<QString, QString>& texts) {
    for (const auto& [field, text] : texts) {
        screen.form().setText(field, text);
    }
}

// Marks options checked without firing their clicks.
void check(Screen& screen, const QStringList& options) {
    for (const QString& option : options) {
        screen.form()[option].checked = true;
    }
}

// A register screen: how to make it and what to type for a new row.
struct RegisterKind {
    const char* name;
    QString table;
    std::function<std::unique_ptr<RegisterScreen>(ProgramContext&)> make;
    std::map<QString, QString> fields;
    // The field that Alter changes to a new value.
    QString nameField;
    // How the stored row is chosen; the list's last row when empty.
    std::function<void(RegisterScreen&)> choose = chooseLastRow;
};

// Form_Load runs right after construction, before anything is typed.
std::unique_ptr<RegisterScreen> opened(const RegisterKind& kind, ProgramContext& context) {
    auto screen = kind.make(context);
    screen->Form_Load();
    return screen;
}

std::unique_ptr<Screen> typedNew(const RegisterKind& kind, FailedSave& test) {
    auto screen = opened(kind, test.context);
    type(*screen, kind.fields);
    return screen;
}

// A row stored through the screen itself, then chosen on a screen opened afresh.
std::unique_ptr<RegisterScreen> storedAndChosen(const RegisterKind& kind, FailedSave& test) {
    {
        auto first = opened(kind, test.context);
        type(*first, kind.fields);
        first->Cadastrar_Click();
    }
    auto screen = opened(kind, test.context);
    kind.choose(*screen);
    return screen;
}

// The map's keys in its sorted order; these are the fields the test checks are unchanged after the
// failed save.
QStringList fieldNames(const std::map<QString, QString>& fields) {
    QStringList names;
    for (const auto& [field, text] : fields) {
        names << field;
    }
    return names;
}

std::vector<RegisterKind> registerKinds() {
    return {
        {"Church",
         QStringLiteral("TbIgrejas"),
         [](ProgramContext& c) { return std::make_unique<UsrIgrejas>(c); },
         {{QStringLiteral("txtigreja"), QStringLiteral("IGREJA CENTRAL")},
          {QStringLiteral("txtcidade"), QStringLiteral("RECIFE")},
          {QStringLiteral("txtfone"), QStringLiteral("3333-4444")}},
         QStringLiteral("txtigreja")},
        {"Congregation",
         QStringLiteral("TBCongregacoes"),
         [](ProgramContext& c) { return std::make_unique<UsrCongregacoes>(c); },
         {{QStringLiteral("txtCongregacao"), QStringLiteral("CONGREGAÇÃO NORTE")},
          {QStringLiteral("txtigreja"), QStringLiteral("IGREJA CENTRAL")},
          {QStringLiteral("txtcidade"), QStringLiteral("OLINDA")}},
         QStringLiteral("txtCongregacao")},
        {"Pastor",
         QStringLiteral("TBPastores"),
         [](ProgramContext& c) { return std::make_unique<UsrCadPastores>(c); },
         {{QStringLiteral("CbMembro"), QStringLiteral("JOSÉ PASTOR")},
          {QStringLiteral("txtcidade"), QStringLiteral("RECIFE")},
          {QStringLiteral("txttelefone"), QStringLiteral("11")}},
         QStringLiteral("CbMembro"),
         // A pastor is chosen by name among the active ones.
         [](RegisterScreen& screen) {
             // Takes the first name offered and fires the combo's event, so the screen loads that
             // pastor.
             ControlState& name = screen.form()[QStringLiteral("CbMembro")];
             name.currentIndex = 0;
             name.text = name.items.value(0);
             screen.controlEvent(QStringLiteral("CbMembro"));
         }},
        {"Officer",
         QStringLiteral("TBOficiais"),
         // An officer is a member of the roll, chosen from those offered.
         [](ProgramContext& c) {
             // make runs twice in storedAndChosen, and NOT EXISTS keeps the member from being
             // inserted a second time. The name is bound to both placeholders.
             WriteUnit unit(c.store);
             c.store.connection().execute(
                 QStringLiteral("INSERT INTO TBMembros (Membro, Ativo, Sexo) SELECT ?, 'SIM', 'M' "
                                "WHERE NOT EXISTS (SELECT 1 FROM TBMembros WHERE Membro = ?)"),
                 {QStringLiteral("PEDRO PRESBÍTERO"), QStringLiteral("PEDRO PRESBÍTERO")});
             unit.commit();
             return std::make_unique<UsrCadOficiais>(c);
         },
         {{QStringLiteral("CbMembro"), QStringLiteral("PEDRO PRESBÍTERO")},
          {QStringLiteral("txtata"), QStringLiteral("12")}},
         // Alter changes the minute: another name would have to be a member of the roll.
         QStringLiteral("txtata")},
    };
}

// The council and the deacons' board: all positions of one year.
struct YearKind {
    const char* name;
    QString table;
    std::function<std::unique_ptr<RegisterScreen>(ProgramContext&)> make;
    QStringList positions;
};

std::vector<YearKind> yearKinds() {
    return {
        {"Council",
         QStringLiteral("TBCargosConselho"),
         [](ProgramContext& c) { return std::make_unique<UsrCargosConselho>(c); },
         {QStringLiteral("CBPresidente"), QStringLiteral("CBVice"), QStringLiteral("CBSecretario"),
          QStringLiteral("CBTesoureiro")}},
        {"Board",
         QStringLiteral("TBJunta"),
         [](ProgramContext& c) { return std::make_unique<UsrJunta>(c); },
         {QStringLiteral("CBPresidente"), QStringLiteral("CBSecretario"),
          QStringLiteral("CBTesoureiro")}},
    };
}

// Every save of a year kind types the year 2026, minute 40 and one name per position. The name is
// the position without its two-letter prefix, upper-cased: CBPresidente becomes PRESIDENTE, CBVice
// becomes VICE.
std::map<QString, QString> yearFields(const YearKind& kind) {
    std::map<QString, QString> fields{{QStringLiteral("CBAno"), QStringLiteral("2026")},
                                      {QStringLiteral("txtata"), QStringLiteral("40")}};
    for (const QString& position : kind.positions) {
        fields[position] = position.mid(2).toUpper();
    }
    return fields;
}

const std::map<QString, QString> kMember{
    {QStringLiteral("CbMembro"), QStringLiteral("MARIA DAS DORES")},
    {QStringLiteral("Cbdia1"), QStringLiteral("10")},
    {QStringLiteral("CBMes1"), QStringLiteral("OUTUBRO")},
    {QStringLiteral("CBAno1"), QStringLiteral("1980")},
    {QStringLiteral("txtmae"), QStringLiteral("ANA DAS DORES")},
    {QStringLiteral("txttelefone"), QStringLiteral("11")},
    {QStringLiteral("CBFormaAdmissao"), QStringLiteral("TRANSFERÊNCIA")},
};
// Options checked for the new member. Only their checked flags are set; no click is fired.
const QStringList kMemberOptions{QStringLiteral("Opt1professo"), QStringLiteral("OptionF"),
                                 QStringLiteral("Optsede")};

std::unique_ptr<Screen> typedMember(FailedSave& test) {
    auto screen = std::make_unique<UsrCadMembros>(test.context);
    screen->Form_Load();
    type(*screen, kMember);
    check(*screen, kMemberOptions);
    return screen;
}

// Stores the member through one screen, then chooses the list's last row on a fresh screen, as for
// registers.
std::unique_ptr<Screen> chosenMember(FailedSave& test) {
    {
        auto first = typedMember(test);
        as<UsrCadMembros>(*first).Cadastrar_Click();
    }
    auto screen = std::make_unique<UsrCadMembros>(test.context);
    screen->Form_Load();
    chooseLastRow(*screen);
    return screen;
}

// A member ready for a movement of the given kind, chosen with its date and minute typed.
std::function<std::unique_ptr<Screen>(FailedSave&)> movement(QString option, QString standing) {
    return [option, standing](FailedSave& test) -> std::unique_ptr<Screen> {
        // The standing text fills four columns, Ativo, Professo, Transferido and excluido. With
        // the name and the four literals after it, that gives the nine values the nine columns
        // need.
        test.sql(QStringLiteral("INSERT INTO TBMembros (Membro, Ativo, Professo, Transferido, "
                                "excluido, falecido, disciplina, contagem, Ano) VALUES "
                                "('JOÃO DA SILVA', %1, '0', '0', '1', '2020')")
                     .arg(standing));
        auto screen = std::make_unique<UsrMovimentacao>(test.context);
        screen->Form_Load();
        // The option is clicked first because it decides which member lists are visible. Only a
        // visible list that has members gets its first one chosen.
        screen->optionClicked(option);
        Form& form = screen->form();
        for (const QString& list :
             {QStringLiteral("CBMembroProfesso"), QStringLiteral("CBMembroTransferência"),
              QStringLiteral("CbMembroExclusão"), QStringLiteral("CBMembroInativo")}) {
            ControlState& state = form[list];
            if (state.visible && !state.items.isEmpty()) {
                state.currentIndex = 0;
                state.text = state.items.front();
            }
        }
        // All three dates and every text field are typed whichever option is on; only those in
        // movementTyped are checked afterwards.
        type(*screen, {{QStringLiteral("DTPicker1"), QStringLiteral("15/03/2025")},
                       {QStringLiteral("DTPicker2"), QStringLiteral("15/03/2025")},
                       {QStringLiteral("DTPicker3"), QStringLiteral("15/03/2025")},
                       {QStringLiteral("Text1"), QStringLiteral("77")},
                       {QStringLiteral("Text2"), QStringLiteral("77")},
                       {QStringLiteral("Text3"), QStringLiteral("IGREJA DE DESTINO")}});
        return screen;
    };
}

std::unique_ptr<Screen> usersScreen(FailedSave& test, bool withUser) {
    // The user is added before Form_Load, so the screen's user list offers it.
    if (withUser) {
        UserAccounts(test.store).addUser(QStringLiteral("bia"), QStringLiteral("dois"));
    }
    auto screen = std::make_unique<UsrAlterarSenha>(test.context);
    screen->Form_Load();
    return screen;
}

void chooseUser(UsrAlterarSenha& screen) {
    Form& form = screen.form();
    ControlState& users = form[QStringLiteral("CBUsuario")];
    // indexOf gives -1 if the list lacks the user, while the text is still set.
    users.currentIndex = static_cast<int>(users.items.indexOf(QStringLiteral("bia")));
    users.text = QStringLiteral("bia");
    screen.CBUsuario_Click();
}

// There are 25 saves: 11 register saves (Pastor has no Delete), 4 year saves, 3 member saves, 3
// movement saves, 1 statistics save and 3 user saves. With four failures each, that makes 100
// cases.
std::vector<Save> saves() {
    std::vector<Save> all;
    const auto add = [&all](std::string label, QStringList tables, auto prepare, auto save,
                            QStringList typed) {
        all.push_back({std::move(label), std::move(tables), std::move(prepare), std::move(save),
                       std::move(typed)});
    };
    for (const RegisterKind& kind : registerKinds()) {
        const QStringList typed = fieldNames(kind.fields);
        const std::string name = kind.name;
        add(
            name + "Register", {kind.table}, [kind](FailedSave& t) { return typedNew(kind, t); },
            [](Screen& s) { as<RegisterScreen>(s).Cadastrar_Click(); }, typed);
        add(
            name + "Alter", {kind.table},
            [kind](FailedSave& t) -> std::unique_ptr<Screen> {
                auto screen = storedAndChosen(kind, t);
                screen->form().setText(kind.nameField, QStringLiteral("NOVO NOME"));
                return screen;
            },
            [](Screen& s) { as<RegisterScreen>(s).Alterar_Click(); }, typed);
        // Pastors get only Register and Alter.
        if (name != "Pastor") {  // pastors are not deleted, they leave office
            add(
                name + "Delete", {kind.table},
                [kind](FailedSave& t) -> std::unique_ptr<Screen> {
                    auto screen = storedAndChosen(kind, t);
                    // Answers yes to the delete question, so the delete goes on to its commit.
                    t.prompt.queueAnswer(MessageAnswer::Yes);
                    return screen;
                },
                [](Screen& s) { as<RegisterScreen>(s).Excluir_Click(); }, typed);
        }
    }
    for (const YearKind& kind : yearKinds()) {
        const QStringList typed = fieldNames(yearFields(kind));
        const std::string name = kind.name;
        add(
            name + "Register", {kind.table},
            [kind](FailedSave& t) -> std::unique_ptr<Screen> {
                auto screen = kind.make(t.context);
                screen->Form_Load();
                type(*screen, yearFields(kind));
                return screen;
            },
            [](Screen& s) { as<RegisterScreen>(s).Cadastrar_Click(); }, typed);
        add(
            name + "Alter", {kind.table},
            [kind](FailedSave& t) -> std::unique_ptr<Screen> {
                {
                    auto first = kind.make(t.context);
                    first->Form_Load();
                    type(*first, yearFields(kind));
                    first->Cadastrar_Click();
                }
                auto screen = kind.make(t.context);
                screen->Form_Load();
                // Choosing the stored year and firing its event loads that year's row; only the
                // secretary is then changed for Alter.
                screen->form().setText(QStringLiteral("CBAno"), QStringLiteral("2026"));
                screen->controlEvent(QStringLiteral("CBAno"));
                screen->form().setText(QStringLiteral("CBSecretario"), QStringLiteral("OUTRO"));
                return screen;
            },
            [](Screen& s) { as<RegisterScreen>(s).Alterar_Click(); }, typed);
    }
    const QStringList memberTables{QStringLiteral("TBMembros"), QStringLiteral("TBNumeracao"),
                                   QStringLiteral("TBMovimentos")};
    add(
        "MemberRegister", memberTables, &typedMember,
        [](Screen& s) { as<UsrCadMembros>(s).Cadastrar_Click(); }, fieldNames(kMember));
    add(
        "MemberAlter", memberTables,
        [](FailedSave& t) {
            auto screen = chosenMember(t);
            screen->form().setText(QStringLiteral("txtmae"), QStringLiteral("OUTRA MÃE"));
            return screen;
        },
        [](Screen& s) { as<UsrCadMembros>(s).Alterar_Click(); }, fieldNames(kMember));
    add(
        "MemberDelete", memberTables,
        [](FailedSave& t) {
            auto screen = chosenMember(t);
            t.prompt.queueAnswer(MessageAnswer::Yes);
            return screen;
        },
        [](Screen& s) { as<UsrCadMembros>(s).Excluir_Click(); }, fieldNames(kMember));
    const QStringList movementTables{QStringLiteral("TBMembros"), QStringLiteral("TBOficiais"),
                                     QStringLiteral("TBMovimentos")};
    const QStringList movementTyped{QStringLiteral("DTPicker1"), QStringLiteral("Text1"),
                                    QStringLiteral("Text3")};
    // Ativo and Professo are SIM, Transferido and excluido are NÃO, so the member is active and
    // professing. The profession movement uses a member who does not profess yet.
    const QString active = QStringLiteral("'SIM', 'SIM', 'NÃO', 'NÃO'");
    const auto move = [](Screen& s) { as<UsrMovimentacao>(s).cmdCadMovimentacao_Click(); };
    add("MovementProfession", movementTables,
        movement(QStringLiteral("Option1"), QStringLiteral("'SIM', 'NÃO', 'NÃO', 'NÃO'")), move,
        movementTyped);
    add("MovementTransfer", movementTables, movement(QStringLiteral("Option2"), active), move,
        movementTyped);
    add("MovementDeath", movementTables, movement(QStringLiteral("Option8"), active), move,
        movementTyped);
    add(
        "StatisticsKept", {QStringLiteral("TBEstatistica")},
        [](FailedSave& t) -> std::unique_ptr<Screen> {
            auto screen = std::make_unique<UsrDados>(t.context, t.viewer);
            screen->Form_Load();
            // Only the sheet's first field is typed, and it is the one checked afterwards.
            screen->form().setText(StatisticsSheet::fields().front(), QStringLiteral("7"));
            // Closing the sheet saves it and then asks a question; No keeps the sheet open, so its
            // fields can still be read after the failure.
            t.prompt.queueAnswer(MessageAnswer::No);  // the sheet stays open
            return screen;
        },
        [](Screen& s) { as<UsrDados>(s).Form_Unload(); }, {StatisticsSheet::fields().front()});
    const QStringList newUser{QStringLiteral("txtnovousuario"), QStringLiteral("txtsenhanovo"),
                              QStringLiteral("txtconfirmasenhanovo")};
    add(
        "UserRegister", {QStringLiteral("TBSenha")},
        [newUser](FailedSave& t) {
            // No user exists yet, so carla is a new name.
            auto screen = usersScreen(t, false);
            type(*screen, {{newUser[0], QStringLiteral("carla")},
                           {newUser[1], QStringLiteral("tres1234")},
                           {newUser[2], QStringLiteral("tres1234")}});
            return screen;
        },
        [](Screen& s) { as<UsrAlterarSenha>(s).CadastraSenha_Click(); }, newUser);
    const QStringList passwords{QStringLiteral("txtsenhaanterior"), QStringLiteral("txtnovasenha"),
                                QStringLiteral("txtconfirmanovasenha")};
    add(
        "UserPassword", {QStringLiteral("TBSenha")},
        [passwords](FailedSave& t) {
            auto screen = usersScreen(t, true);
            // Option4 is clicked before a user is chosen, and both run before the passwords are
            // typed.
            as<UsrAlterarSenha>(*screen).Option4_Click();
            chooseUser(as<UsrAlterarSenha>(*screen));
            type(*screen, {{passwords[0], QStringLiteral("dois")},
                           {passwords[1], QStringLiteral("quatro12")},
                           {passwords[2], QStringLiteral("quatro12")}});
            return screen;
        },
        [](Screen& s) { as<UsrAlterarSenha>(s).cmdalterasenha_Click(); }, passwords);
    add(
        "UserDelete", {QStringLiteral("TBSenha")},
        [](FailedSave& t) {
            auto screen = usersScreen(t, true);
            as<UsrAlterarSenha>(*screen).Option4_Click();
            chooseUser(as<UsrAlterarSenha>(*screen));
            t.prompt.queueAnswer(MessageAnswer::Yes);
            return screen;
        },
        [](Screen& s) { as<UsrAlterarSenha>(s).cmdExcluirUsuario_Click(); },
        {QStringLiteral("CBUsuario")});
    return all;
}

TEST_P(FailedSave, IsToldPlainlyStoresNothingAndKeepsTheFields) {
    const auto& [save, failure] = GetParam();
    // Prepare runs with a healthy disk, so the row to alter or delete is really stored and any
    // fault it raised is caught here.
    std::unique_ptr<Screen> screen = save.prepare(*this);
    ASSERT_TRUE(prompt.faults().isEmpty()) << prompt.faults().join(u';').toStdString();
    // The tables are snapshotted after prepare and before the failure, so rows stored by prepare
    // count as already there.
    const QStringList before = contents(save.tables);
    std::map<QString, QString> typed;
    for (const QString& field : save.typed) {
        typed[field] = screen->form().text(field);
    }
    // Messages shown from here on belong to the save alone.
    const size_t shownBefore = prompt.all().size();

    fail(failure);
    save.save(*screen);
    // Healing comes straight after the save and before any reading, so the checks below are not
    // hit by the failure themselves.
    heal();

    // Besides the save's own question (Delete) or the one that follows (closing the
    // statistics), the one message is the plain one.
    const std::vector<testing::ShownMessage> shown(prompt.all().begin() + shownBefore,
                                                   prompt.all().end());
    std::vector<testing::ShownMessage> told;
    // Only messages with an Ok button alone count as telling; questions such as the delete and
    // close questions have other buttons and are left out.
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(told),
                 [](const auto& message) { return message.buttons == MessageButtons::Ok; });
    ASSERT_EQ(told.size(), 1U);
    // The text must be the one built for this failure's condition and this database path.
    EXPECT_EQ(told.front().text,
              engineConditionMessage(conditionOf(failure), folder.databasePath()));
    EXPECT_EQ(told.front().title, messageTitle());
    EXPECT_EQ(told.front().icon, MessageIcon::Exclamation);
    // No message may announce a success, and none may come as an error report.
    for (const testing::ShownMessage& message : shown) {
        EXPECT_FALSE(message.text.contains(QStringLiteral("sucesso")))
            << message.text.toStdString();
        EXPECT_NE(message.title, errorReportTitle()) << message.text.toStdString();
    }
    // Nothing may have changed in the tables the save writes, and no row may be added, lost or
    // reordered.
    EXPECT_EQ(contents(save.tables), before);
    for (const auto& [field, text] : typed) {
        EXPECT_EQ(screen->form().text(field), text) << field.toStdString();
    }
    EXPECT_TRUE(prompt.faults().isEmpty()) << prompt.faults().join(u';').toStdString();
}

// Joins the save's label and the failure's name, as in ChurchRegister_DiskFull. The failure names
// follow the enum's order.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Save, Failure>>& info) {
    static const char* const failures[] = {"HeldLock", "HeldWriteLock", "DiskFull", "DiskError"};
    return std::get<0>(info.param).label + "_" +
           failures[static_cast<int>(std::get<1>(info.param))];
}

// Every save is paired with every one of the four failures.
INSTANTIATE_TEST_SUITE_P(
    EachSave, FailedSave,
    ::testing::Combine(::testing::ValuesIn(saves()),
                       ::testing::Values(Failure::HeldLock, Failure::HeldWriteLock,
                                         Failure::DiskFull, Failure::DiskError)),
    caseName);

}  // namespace
}  // namespace velorina
