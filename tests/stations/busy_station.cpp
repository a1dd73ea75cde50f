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

void print(const QString& line) {
    QString text = line;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Keeps the rows of the last report shown instead of opening a preview.
struct KeptReport : ReportViewer {
    void showReport(const ReportDesigner&, std::vector<StagingRow> rows) override {
        shown = std::move(rows);
    }
    std::vector<StagingRow> shown;
};

// Puts a text in a field; in a list, the entry of that text is chosen as a click would.
void type(Form& form, const QString& field, const QString& text) {
    ControlState& control = form[field];
    control.text = text;
    if (!control.items.isEmpty()) {
        control.currentIndex = static_cast<int>(control.items.indexOf(text));
    }
}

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
          busy_(engineConditionMessage(EngineCondition::Busy, store_.databasePath())) {}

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
        print(QStringLiteral("UNITS %1 REFUSED %2").arg(units_).arg(refused_));
    }

    bool sound() const { return sound_; }

  private:
    struct Seen {
        bool success = false;
        bool inUse = false;
        bool other = false;
    };

    void bad(const QString& what) {
        print(QStringLiteral("BAD ") + what);
        sound_ = false;
    }

    // Prints the messages shown since the last look and sorts them.
    Seen look() {
        Seen found;
        for (; seen_ < prompt_.all().size(); ++seen_) {
            const QString& text = prompt_.all()[seen_].text;
            print(QStringLiteral("MESSAGE ") + text);
            if (text.contains(QStringLiteral("com sucesso"))) {
                found.success = true;
            } else if (text == busy_) {
                found.inUse = true;
            } else {
                found.other = true;
            }
        }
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
                print(QStringLiteral("DONE ") + what);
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

    std::unique_ptr<UsrCadMembros> openMembers() {
        std::unique_ptr<UsrCadMembros> screen;
        unit(
            QStringLiteral("OPEN UsrCadMembros"),
            [&] {
                screen = std::make_unique<UsrCadMembros>(context_);
                runEvent(report_, screen->moduleLabel(), QStringLiteral("Form_Load"),
                         [&] { screen->Form_Load(); });
            },
            [](const Seen& found) { return !found.inUse; });
        return screen;
    }

    void registerMember(const QString& name) {
        std::unique_ptr<UsrCadMembros> screen = openMembers();
        if (!screen) {
            return;
        }
        Form& form = screen->form();
        type(form, QStringLiteral("CbMembro"), name);
        type(form, QStringLiteral("Cbdia1"), QStringLiteral("10"));
        type(form, QStringLiteral("CBMes1"), month_);
        type(form, QStringLiteral("CBAno1"), QStringLiteral("1980"));
        type(form, QStringLiteral("txtmae"), QStringLiteral("ANA DAS DORES"));
        type(form, QStringLiteral("CBFormaAdmissao"), QStringLiteral("TRANSFERÊNCIA"));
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
        type(screen->form(), QStringLiteral("txtpai"), father);
        unit(
            QStringLiteral("ALTER ") + name + u'|' + father, [&] { screen->Alterar_Click(); },
            saved);
    }

    void recordDeath(const QString& name) {
        const MovementKind& death = movementKind(Movement::Death);
        std::unique_ptr<UsrMovimentacao> screen;
        unit(
            QStringLiteral("OPEN UsrMovimentacao"),
            [&] {
                screen = std::make_unique<UsrMovimentacao>(context_);
                runEvent(report_, screen->moduleLabel(), QStringLiteral("Form_Load"),
                         [&] { screen->Form_Load(); });
            },
            [](const Seen& found) { return !found.inUse; });
        if (!screen) {
            return;
        }
        screen->optionClicked(death.option);
        type(screen->form(), death.memberList, name);
        type(screen->form(), death.datePicker, QStringLiteral("15/03/2026"));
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
        type(console.form(), QStringLiteral("CBMes"), month_);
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
    QString busy_;
    QString previous_;
    size_t seen_ = 0;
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
