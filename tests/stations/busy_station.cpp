// One station of the load test: for a given time it does a secretary's mixed work through
// the screens' own logic, one unit after another: registers a member, alters the member it
// registered last, records the death of the one before, prints the birthday list of its own
// month and opens the statistics sheet. A unit refused because the database was in use is
// tried again, as the secretary would press the button again.
//
//   velorina-busy-station FOLDER PREFIX MONTH SECONDS
//
// Every message the program shows is printed as "MESSAGE <text>"; every unit that ended in
// success as "DONE REGISTER|ALTER|MOVE|PRINT|STATS <what>", and anything a secretary would
// not expect as "BAD <what>". The last line is "UNITS <n> REFUSED <n>". Exits with 1 when
// anything was BAD.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "members/movement_kind.h"
#include "members/usr_cad_membros.h"
#include "members/usr_movimentacao.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/usr_rel_aniversario_sede.h"
#include "station_kit.h"
#include "statistics/usr_dados.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace velorina {
namespace {

// How often one unit may be refused in a row before the station gives up.
constexpr int kAttempts = 50;

// Keeps the rows of the last report shown instead of opening a preview.
struct KeptReport : ReportViewer {
    void showReport(const ReportDesigner&, std::vector<StagingRow> rows) override {
        shown = std::move(rows);
    }
    std::vector<StagingRow> shown;
};

// Chooses the row of the list that shows the name, as a click would. False when none does.
bool chooseRowNamed(RegisterScreen& screen, const QString& name) {
    ControlState& list = screen.form()[screen.listName()];
    for (size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].contains(name)) {
            list.selectedRow = static_cast<int>(i);
            screen.listRowChosen();
            return true;
        }
    }
    return false;
}

class BusyStation {
  public:
    BusyStation(const QString& folder, QString prefix, QString month)
        : store_(folder, DataStore::defaultPassword(), prompt_),
          report_(store_, prompt_),
          context_{store_, prompt_, report_, navigator_, [] { return QDate(2026, 12, 13); }},
          prefix_(std::move(prefix)),
          month_(std::move(month)),
          watch_(prompt_, engineConditionMessage(EngineCondition::Busy, store_.databasePath())) {}

    void runFor(int seconds) {
        QElapsedTimer clock;
        clock.start();
        for (int n = 1; clock.elapsed() < seconds * 1000LL && sound_; ++n) {
            const QString name = prefix_ + QStringLiteral(" %1").arg(n, 4, 10, QChar(u'0'));
            registerMember(name);
            alterMember(name, QStringLiteral("PAI DE ") + name);
            if (!previous_.isEmpty()) {
                recordDeath(previous_);
            }
            previous_ = name;
            printBirthdays();
            openStatistics();
        }
        if (!prompt_.faults().isEmpty()) {
            bad(QStringLiteral("FAULT ") + prompt_.faults().join(u';'));
        }
        printStationLine(QStringLiteral("UNITS %1 REFUSED %2").arg(units_).arg(refused_));
    }

    bool sound() const { return sound_; }

  private:
    using Seen = MessageWatch::Seen;

    void bad(const QString& what) {
        printStationLine(QStringLiteral("BAD ") + what);
        sound_ = false;
    }

    Seen look() {
        Seen found = watch_.look();
        // A record another station changed first cannot happen here: each station alters
        // only the members it registered.
        found.other = found.other || found.changedElsewhere;
        return found;
    }

    // Runs one unit until it is not refused for the database being in use. succeeded tells
    // whether the unit did its work; a unit that shows its own success message needs it.
    void unit(const QString& what, const std::function<void()>& work,
              const std::function<bool(const Seen&)>& succeeded) {
        for (int attempt = 0; attempt < kAttempts && sound_; ++attempt) {
            work();
            const Seen found = look();
            if (found.other) {
                bad(what + QStringLiteral(": unexpected message"));
                return;
            }
            if (succeeded(found)) {
                ++units_;
                printStationLine(QStringLiteral("DONE ") + what);
                return;
            }
            if (!found.inUse) {
                bad(what + QStringLiteral(": neither done nor refused"));
                return;
            }
            ++refused_;
        }
        if (sound_) {
            bad(what + QStringLiteral(": refused too many times"));
        }
    }

    static bool saved(const Seen& found) { return found.success && !found.inUse; }

    // Opens a screen as its window does; what its opening could not read because the file
    // was in use is told, and the screen is opened again.
    template <typename ScreenType>
    std::unique_ptr<ScreenType> open(const QString& screenName) {
        std::unique_ptr<ScreenType> screen;
        unit(
            QStringLiteral("OPEN ") + screenName,
            [&] {
                screen = std::make_unique<ScreenType>(context_);
                runEvent(report_, screen->moduleLabel(), QStringLiteral("Form_Load"),
                         [&] { screen->Form_Load(); });
            },
            [](const Seen& found) { return !found.inUse; });
        return screen;
    }

    std::unique_ptr<UsrCadMembros> openMembers() {
        return open<UsrCadMembros>(QStringLiteral("UsrCadMembros"));
    }

    void registerMember(const QString& name) {
        std::unique_ptr<UsrCadMembros> screen = openMembers();
        if (!screen) {
            return;
        }
        Form& form = screen->form();
        typeInto(form, QStringLiteral("CbMembro"), name);
        typeInto(form, QStringLiteral("Cbdia1"), QStringLiteral("10"));
        typeInto(form, QStringLiteral("CBMes1"), month_);
        typeInto(form, QStringLiteral("CBAno1"), QStringLiteral("1980"));
        typeInto(form, QStringLiteral("txtmae"), QStringLiteral("ANA DAS DORES"));
        typeInto(form, QStringLiteral("CBFormaAdmissao"), QStringLiteral("TRANSFERÊNCIA"));
        for (const char* option : {"Opt1professo", "OptionF", "Optsede"}) {
            form[QString::fromLatin1(option)].checked = true;
        }
        unit(
            QStringLiteral("REGISTER ") + name, [&] { screen->Cadastrar_Click(); }, saved);
    }

    void alterMember(const QString& name, const QString& father) {
        std::unique_ptr<UsrCadMembros> screen = openMembers();
        if (!screen) {
            return;
        }
        if (!chooseRowNamed(*screen, name)) {
            bad(QStringLiteral("ALTER ") + name + QStringLiteral(": not on the list"));
            return;
        }
        typeInto(screen->form(), QStringLiteral("txtpai"), father);
        unit(
            QStringLiteral("ALTER ") + name + u'|' + father, [&] { screen->Alterar_Click(); },
            saved);
    }

    void recordDeath(const QString& name) {
        const MovementKind& death = movementKind(Movement::Death);
        std::unique_ptr<UsrMovimentacao> screen =
            open<UsrMovimentacao>(QStringLiteral("UsrMovimentacao"));
        if (!screen) {
            return;
        }
        screen->optionClicked(death.option);
        typeInto(screen->form(), death.memberList, name);
        typeInto(screen->form(), death.datePicker, QStringLiteral("15/03/2026"));
        unit(
            QStringLiteral("MOVE ") + name, [&] { screen->cmdCadMovimentacao_Click(); }, saved);
    }

    void printBirthdays() {
        KeptReport viewer;
        UsrRelAniversarioSede console(context_, viewer);
        unit(
            QStringLiteral("OPEN UsrRelAniversarioSede"),
            [&] {
                runEvent(report_, console.moduleLabel(), QStringLiteral("Form_Load"),
                         [&] { console.Form_Load(); });
            },
            [](const Seen& found) { return !found.inUse; });
        typeInto(console.form(), QStringLiteral("CBMes"), month_);
        console.CBMes_Click();
        if (look().other) {
            bad(QStringLiteral("PRINT: the month's list was not shown"));
            return;
        }
        unit(
            QStringLiteral("PRINT ") + month_,
            [&] {
                viewer.shown.clear();
                console.ImprimirAniversarios_Click();
            },
            [&](const Seen& found) { return !found.inUse && !viewer.shown.empty(); });
        checkPrinted(viewer.shown);
    }

    // The printout is this station's own: its month's title, and only that month's members.
    void checkPrinted(const std::vector<StagingRow>& rows) {
        const QString title = QStringLiteral("ANIVERSARIANTES DO MÊS DE ") + month_;
        int titles = 0;
        for (const StagingRow& row : rows) {
            if (row.value(0).startsWith(QStringLiteral("ANIVERSARIANTES"))) {
                titles += row.value(0) == title ? 1 : 100;
            }
            if (row.value(0).startsWith(QStringLiteral("CARGA ")) && row.value(4) != month_) {
                bad(QStringLiteral("PRINT: another month's member: ") + row.join(u'|'));
            }
        }
        if (titles != 1) {
            bad(QStringLiteral("PRINT: the title is not this station's month alone"));
        }
    }

    void openStatistics() {
        KeptReport viewer;
        std::unique_ptr<UsrDados> sheet;
        unit(
            QStringLiteral("STATS"),
            [&] {
                sheet = std::make_unique<UsrDados>(context_, viewer);
                runEvent(report_, sheet->moduleLabel(), QStringLiteral("Form_Load"),
                         [&] { sheet->Form_Load(); });
            },
            [&](const Seen& found) { return !found.inUse && !sheet->shownYear().isEmpty(); });
    }

    testing::ScriptedPrompt prompt_;
    DataStore store_;
    ErrorReport report_;
    testing::QuietNavigator navigator_;
    ProgramContext context_;
    QString prefix_;
    QString month_;
    MessageWatch watch_;
    QString previous_;
    int units_ = 0;
    int refused_ = 0;
    bool sound_ = true;
};

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        std::fputs("usage: velorina-busy-station FOLDER PREFIX MONTH SECONDS\n", stderr);
        return 2;
    }
    velorina::BusyStation station(arguments[1], arguments[2], arguments[3]);
    station.runFor(arguments[4].toInt());
    return station.sound() ? 0 : 1;
}
