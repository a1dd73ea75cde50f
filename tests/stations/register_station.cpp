// One station of the shared-file test. It registers members (or pastors) into the database
// file of a program folder through the register screen's own logic, as a secretary would:
// when the file is in use by the other station and the save is refused, the fields still
// hold what was typed and Register is pressed again.
//
//   velorina-register-station FOLDER members|pastors PREFIX COUNT
//
// Every message the program shows is printed as "MESSAGE <text>" (line ends as "\n");
// the last line is "REGISTERED <n> REFUSED <n>". Exits with 1 on anything a secretary
// would not expect: another message, fields changed by a refused save, or a save refused
// too many times in a row.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "members/usr_cad_membros.h"
#include "registers/usr_cad_pastores.h"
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

struct Station {
    QString folder;
    QString kind;
    QString prefix;
    int count = 0;
};

void print(const QString& line) {
    QString text = line;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The fields typed for the n-th registration, and the options checked with them.
struct Typed {
    std::map<QString, QString> texts;
    QStringList options;
};

Typed typedFor(const Station& station, int n) {
    const QString name = station.prefix + QStringLiteral(" %1").arg(n, 3, 10, QChar(u'0'));
    if (station.kind == QStringLiteral("pastors")) {
        return {{{QStringLiteral("CbMembro"), name},
                 {QStringLiteral("txtcidade"), QStringLiteral("RECIFE")}},
                {QStringLiteral("Option6"), QStringLiteral("Option5")}};
    }
    return {{{QStringLiteral("CbMembro"), name},
             {QStringLiteral("Cbdia1"), QStringLiteral("10")},
             {QStringLiteral("CBMes1"), QStringLiteral("OUTUBRO")},
             {QStringLiteral("CBAno1"), QStringLiteral("1980")},
             {QStringLiteral("txtmae"), QStringLiteral("ANA DAS DORES")},
             {QStringLiteral("CBFormaAdmissao"), QStringLiteral("TRANSFERÊNCIA")}},
            {QStringLiteral("Opt1professo"), QStringLiteral("OptionF"), QStringLiteral("Optsede")}};
}

bool fieldsKept(const Form& form, const Typed& typed) {
    for (const auto& [field, text] : typed.texts) {
        if (form.text(field) != text) {
            print(QStringLiteral("CHANGED ") + field + QStringLiteral(" ") + form.text(field));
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
    size_t seen = 0;
    // Prints the messages shown since the last look and sorts them: a success, the file in
    // use, or anything else (which a secretary would not expect).
    struct Seen {
        bool success = false;
        bool inUse = false;
    };
    const auto look = [&]() {
        Seen found;
        for (; seen < prompt.all().size(); ++seen) {
            const QString& text = prompt.all()[seen].text;
            print(QStringLiteral("MESSAGE ") + text);
            if (text.contains(QStringLiteral("efetuado com sucesso"))) {
                found.success = true;
            } else if (text == busy) {
                found.inUse = true;
            } else {
                sound = false;
            }
        }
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
    std::unique_ptr<RegisterScreen> screen;
    untilNotInUse([&] {
        if (station.kind == QStringLiteral("pastors")) {
            screen = std::make_unique<UsrCadPastores>(context);
        } else {
            screen = std::make_unique<UsrCadMembros>(context);
        }
        runEvent(report, screen->moduleLabel(), QStringLiteral("Form_Load"),
                 [&] { screen->Form_Load(); });
    });
    for (int n = 1; n <= station.count && sound; ++n) {
        const Typed typed = typedFor(station, n);
        for (const auto& [field, text] : typed.texts) {
            screen->form().setText(field, text);
        }
        for (const QString& option : typed.options) {
            screen->form()[option].checked = true;
        }
        bool done = false;
        for (int attempt = 0; attempt < kAttempts && !done && sound; ++attempt) {
            screen->Cadastrar_Click();
            const Seen found = look();
            if (found.success) {
                done = true;
                ++registered;
                // Stored, but the screen could not read the next number afterwards: Clear
                // draws it again.
                if (found.inUse) {
                    untilNotInUse([&] { screen->Cmdlimpar_Click(); });
                }
            } else if (found.inUse) {
                ++refused;
                sound = fieldsKept(screen->form(), typed);
            } else {
                sound = false;
            }
        }
        sound = sound && done;
    }
    if (!prompt.faults().isEmpty()) {
        print(QStringLiteral("FAULT ") + prompt.faults().join(u';'));
        sound = false;
    }
    print(QStringLiteral("REGISTERED %1 REFUSED %2").arg(registered).arg(refused));
    return sound ? 0 : 1;
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        std::fputs("usage: velorina-register-station FOLDER members|pastors PREFIX COUNT\n",
                   stderr);
        return 2;
    }
    velorina::Station station{arguments[1], arguments[2], arguments[3], arguments[4].toInt()};
    return velorina::run(station);
}
