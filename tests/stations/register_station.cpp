// One station of the shared-file test. It registers members or pastors, or records the
// death of members already on the roll, in the database file of a program folder through the
// screen's own logic, as a secretary would: when the file is in use by the other station and
// the save is refused, the fields still hold what was typed and the button is pressed again.
//
//   velorina-register-station FOLDER members|pastors|movements|alter PREFIX COUNT
//
// "alter" alters the member of key 1 COUNT times, each time writing PREFIX and n into one
// field of its own (the father's name for the first station, the mother's for others);
// when the other station changed the member meanwhile, the save is refused, the screen shows
// the member as now stored, and the station types its text again.
// The n-th row is named PREFIX and n in three digits ("ESTAÇÃO UM 007"); a movement is
// recorded for the member of that name.
// Every message the program shows is printed as "MESSAGE <text>" (line ends as "\n");
// the last line is "REGISTERED <n> REFUSED <n>". Exits with 1 on anything a secretary
// would not expect: another message, fields changed by a refused save, or a save refused
// too many times in a row.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "members/movement_kind.h"
#include "members/usr_cad_membros.h"
#include "members/usr_movimentacao.h"
#include "registers/usr_cad_pastores.h"
#include "station_kit.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace velorina {
namespace {

// How often one registration may be refused before the station gives up.
constexpr int kAttempts = 50;
// An alteration refused because the other station altered first is tried again on what it
// kept; while the other keeps altering, one station can lose many times in a row, but the
// other's work ends.
constexpr int kAlterAttempts = 5000;

struct Station {
    QString folder;
    QString kind;
    QString prefix;
    int count = 0;
};

// The fields typed for the n-th save, and the options checked with them.
struct Typed {
    std::map<QString, QString> texts;
    QStringList options;
};

// One screen the station works at: how it is made, what is typed for the n-th save and
// which button saves.
struct Desk {
    std::function<std::unique_ptr<Screen>(ProgramContext&)> make;
    std::function<Typed(const QString& name)> typed;
    std::function<void(Screen&)> save;
    // Run before the typed texts are put in (a movement's kind is chosen first).
    std::function<void(Screen&)> prepare = [](Screen&) {};
};

// Chooses the row of key in the screen's list, as a click would.
void chooseRow(Screen& screen, const QString& key) {
    auto& registers = static_cast<RegisterScreen&>(screen);
    ControlState& list = registers.form()[registers.listName()];
    for (size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].value(0) == key) {
            list.selectedRow = static_cast<int>(i);
            registers.listRowChosen();
            return;
        }
    }
}

Desk deskFor(const QString& kind, const QString& prefix) {
    if (kind == QStringLiteral("alter")) {
        const QString field = prefix.endsWith(QStringLiteral(" UM")) ? QStringLiteral("txtpai")
                                                                     : QStringLiteral("txtmae");
        return {[](ProgramContext& c) { return std::make_unique<UsrCadMembros>(c); },
                [field](const QString& name) {
                    return Typed{{{field, name}}, {}};
                },
                [](Screen& s) { static_cast<UsrCadMembros&>(s).Alterar_Click(); },
                [](Screen& s) { chooseRow(s, QStringLiteral("1")); }};
    }
    if (kind == QStringLiteral("pastors")) {
        return {[](ProgramContext& c) { return std::make_unique<UsrCadPastores>(c); },
                [](const QString& name) {
                    return Typed{{{QStringLiteral("CbMembro"), name},
                                  {QStringLiteral("txtcidade"), QStringLiteral("RECIFE")}},
                                 {QStringLiteral("Option6"), QStringLiteral("Option5")}};
                },
                [](Screen& s) { static_cast<UsrCadPastores&>(s).Cadastrar_Click(); }};
    }
    if (kind == QStringLiteral("movements")) {
        const MovementKind& death = movementKind(Movement::Death);
        return {
            [](ProgramContext& c) { return std::make_unique<UsrMovimentacao>(c); },
            [&death](const QString& name) {
                return Typed{
                    {{death.memberList, name}, {death.datePicker, QStringLiteral("15/03/2025")}},
                    {}};
            },
            [](Screen& s) { static_cast<UsrMovimentacao&>(s).cmdCadMovimentacao_Click(); },
            [&death](Screen& s) { static_cast<UsrMovimentacao&>(s).optionClicked(death.option); }};
    }
    return {[](ProgramContext& c) { return std::make_unique<UsrCadMembros>(c); },
            [](const QString& name) {
                return Typed{{{QStringLiteral("CbMembro"), name},
                              {QStringLiteral("Cbdia1"), QStringLiteral("10")},
                              {QStringLiteral("CBMes1"), QStringLiteral("OUTUBRO")},
                              {QStringLiteral("CBAno1"), QStringLiteral("1980")},
                              {QStringLiteral("txtmae"), QStringLiteral("ANA DAS DORES")},
                              {QStringLiteral("CBFormaAdmissao"), QStringLiteral("TRANSFERÊNCIA")}},
                             {QStringLiteral("Opt1professo"), QStringLiteral("OptionF"),
                              QStringLiteral("Optsede")}};
            },
            [](Screen& s) { static_cast<UsrCadMembros&>(s).Cadastrar_Click(); }};
}

bool fieldsKept(const Form& form, const Typed& typed) {
    for (const auto& [field, text] : typed.texts) {
        if (form.text(field) != text) {
            printStationLine(QStringLiteral("CHANGED ") + field + QStringLiteral(" ") +
                             form.text(field));
            return false;
        }
    }
    return true;
}

int run(const Station& station) {
    testing::ScriptedPrompt prompt;
    DataStore store(station.folder, DataStore::defaultPassword(), prompt);
    ErrorReport report(store, prompt);
    testing::QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 12, 13); }};
    const QString busy = engineConditionMessage(EngineCondition::Busy, store.databasePath());
    int registered = 0;
    int refused = 0;
    bool sound = true;
    MessageWatch watch(prompt, busy);
    using Seen = MessageWatch::Seen;
    // A message that is neither a success, the file in use, nor the record changed
    // elsewhere is one a secretary would not expect.
    const auto look = [&]() {
        const Seen found = watch.look();
        sound = sound && !found.other;
        return found;
    };
    // Presses a button (or opens the screen) until the file was not in use on the way.
    const auto untilNotInUse = [&](const std::function<void()>& press) {
        for (int attempt = 0; attempt < kAttempts && sound; ++attempt) {
            press();
            if (!look().inUse) {
                return;
            }
        }
        sound = false;
    };

    // Opened as the window opens it: what its opening could not read is told, and the
    // screen is opened again.
    const Desk desk = deskFor(station.kind, station.prefix);
    std::unique_ptr<Screen> screen;
    untilNotInUse([&] {
        screen = desk.make(context);
        runEvent(report, screen->moduleLabel(), QStringLiteral("Form_Load"), [&] {
            if (auto* movements = dynamic_cast<UsrMovimentacao*>(screen.get())) {
                movements->Form_Load();
            } else {
                static_cast<RegisterScreen&>(*screen).Form_Load();
            }
        });
    });
    for (int n = 1; n <= station.count && sound; ++n) {
        const Typed typed =
            desk.typed(station.prefix + QStringLiteral(" %1").arg(n, 3, 10, QChar(u'0')));
        desk.prepare(*screen);
        for (const auto& [field, text] : typed.texts) {
            typeInto(screen->form(), field, text);
        }
        for (const QString& option : typed.options) {
            screen->form()[option].checked = true;
        }
        bool done = false;
        const int attempts = station.kind == QStringLiteral("alter") ? kAlterAttempts : kAttempts;
        for (int attempt = 0; attempt < attempts && !done && sound; ++attempt) {
            desk.save(*screen);
            const Seen found = look();
            if (found.success) {
                done = true;
                ++registered;
                // Kept, but the screen could not read the register afterwards: Clear (or
                // reopening the screen) reads it again.
                if (found.inUse) {
                    untilNotInUse([&] {
                        if (auto* registers = dynamic_cast<RegisterScreen*>(screen.get())) {
                            registers->Cmdlimpar_Click();
                        } else {
                            screen = desk.make(context);
                            static_cast<UsrMovimentacao&>(*screen).Form_Load();
                        }
                    });
                }
            } else if (found.inUse) {
                ++refused;
                sound = fieldsKept(screen->form(), typed);
            } else if (found.changedElsewhere) {
                // The screen shows the record as the other station left it: the same
                // change is typed into it again.
                ++refused;
                desk.prepare(*screen);
                for (const auto& [field, text] : typed.texts) {
                    typeInto(screen->form(), field, text);
                }
            } else {
                sound = false;
            }
        }
        sound = sound && done;
    }
    if (!prompt.faults().isEmpty()) {
        printStationLine(QStringLiteral("FAULT ") + prompt.faults().join(u';'));
        sound = false;
    }
    printStationLine(QStringLiteral("REGISTERED %1 REFUSED %2").arg(registered).arg(refused));
    return sound ? 0 : 1;
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        std::fputs(
            "usage: velorina-register-station FOLDER members|pastors|movements PREFIX "
            "COUNT\n",
            stderr);
        return 2;
    }
    velorina::Station station{arguments[1], arguments[2], arguments[3], arguments[4].toInt()};
    return velorina::run(station);
}
