// Two stations print the birthday list of a different month 50 times each, at the same
// moment, on one database: the file, or the server when the tests run on it. Every print
// of a station holds its own month's title and members, each member once, nothing of the
// other month, and is the same as the print the station made alone; no station is ever
// refused ("em uso") nor shown any other message.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/connection.h"
#include "data/data_store.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"
#include "reports/usr_rel_aniversario_sede.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace velorina {
namespace {

using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

constexpr int kPrints = 50;
constexpr int kMembersEach = 30;
const QStringList kMonths{QStringLiteral("MARÇO"), QStringLiteral("JULHO")};

// Keeps the rows of every report shown.
struct KeepingViewer : ReportViewer {
    void showReport(const ReportDesigner&, std::vector<StagingRow> rows) override {
        shown.push_back(std::move(rows));
    }
    std::vector<std::vector<StagingRow>> shown;
};

// What one station saw: the print it made alone, those it made beside the other station,
// what it keeps staged at the end, and every message it was shown.
struct StationOutcome {
    std::vector<StagingRow> alone;
    std::vector<std::vector<StagingRow>> together;
    std::vector<StagingRow> keptStaged;
    QStringList messages;
};

QString memberName(const QString& month, int number) {
    return QStringLiteral("%1 %2").arg(month).arg(number, 2, 10, QChar(u'0'));
}

// One copy of the program with its report console open, printing one month's birthdays.
// Everything it owns is made, used and ended on the thread that runs it.
void runStation(const QString& folder, const QString& month, std::mutex& opening, std::latch& ready,
                StationOutcome& outcome) {
    ScriptedPrompt prompt;
    DataStore store{folder, DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 12, 13); }};
    KeepingViewer viewer;
    UsrRelAniversarioSede console{context, viewer};
    const auto print = [&console, &month] {
        ControlState& combo = console.form()[QStringLiteral("CBMes")];
        combo.text = month;
        combo.currentIndex = static_cast<int>(combo.items.indexOf(month));
        console.CBMes_Click();
        console.ImprimirAniversarios_Click();
    };
    {
        // Opening the console brings the month numbers up to date, which is not printing:
        // the stations open one after the other.
        const std::lock_guard<std::mutex> lock(opening);
        console.Form_Load();
        print();
    }
    ready.arrive_and_wait();
    for (int i = 0; i < kPrints; ++i) {
        print();
    }
    if (!viewer.shown.empty()) {
        outcome.alone = viewer.shown.front();
        outcome.together.assign(viewer.shown.begin() + 1, viewer.shown.end());
    }
    const ReportDesigner& designer = designerDRNiver();
    outcome.keptStaged = readStagingRows(store, designer.table, designer.fields());
    for (const testing::ShownMessage& shown : prompt.all()) {
        outcome.messages << shown.text;
    }
}

TEST(TwoStationsPrinting, EachGetsOnlyItsOwnMonth) {
    if (testing::testsUseServer()) {
        VELORINA_NEED_TEST_SERVER();
    }
    TemporaryProgramFolder folder(TemporaryProgramFolder::Database::Fresh, QDate(2026, 12, 13));
    {
        const std::unique_ptr<Connection> connection = folder.openDatabase();
        connection->execute(
            QStringLiteral("INSERT INTO TbIgrejas (Igreja, Presbiterio, Sinodo, Nacional) VALUES "
                           "('IGREJA PRESBITERIANA DE VILA NOVA', 'PRESBITÉRIO DO RECIFE', "
                           "'SÍNODO PERNAMBUCO', 'IGREJA PRESBITERIANA DO BRASIL')"));
        for (const QString& month : kMonths) {
            for (int number = 1; number <= kMembersEach; ++number) {
                connection->execute(
                    QStringLiteral("INSERT INTO TBMembros (Membro, Dia1, Mes1, Sexo, CIDADE, "
                                   "Celular, Professo, OndeCongrega, Ativo, Transferido, "
                                   "excluido, contagem, falecido, disciplina) VALUES (?, ?, ?, "
                                   "'F', 'RECIFE', '', 'SIM', 'SEDE', 'SIM', 'NÃO', 'NÃO', '1', "
                                   "'0', '0')"),
                    {memberName(month, number), QString::number(number), month});
            }
        }
    }

    std::vector<StationOutcome> outcomes(kMonths.size());
    std::mutex opening;
    std::latch ready(kMonths.size());
    std::vector<std::thread> stations;
    for (qsizetype i = 0; i < kMonths.size(); ++i) {
        stations.emplace_back(runStation, folder.path(), kMonths.at(i), std::ref(opening),
                              std::ref(ready), std::ref(outcomes[static_cast<size_t>(i)]));
    }
    for (std::thread& station : stations) {
        station.join();
    }

    for (qsizetype i = 0; i < kMonths.size(); ++i) {
        const QString& month = kMonths.at(i);
        const QString& other = kMonths.at(1 - i);
        const StationOutcome& outcome = outcomes[static_cast<size_t>(i)];
        SCOPED_TRACE(month.toStdString());
        EXPECT_EQ(outcome.messages.join(u'\n').toStdString(), "");

        // The print made alone: the month's title once, each of its members once, and
        // nothing of the other month.
        QStringList titles;
        QStringList members;
        for (const StagingRow& row : outcome.alone) {
            const QString first = row.value(0);
            if (first.startsWith(QStringLiteral("ANIVERSARIANTES"))) {
                titles << first;
            }
            if (first.startsWith(month + u' ')) {
                members << first;
            }
            EXPECT_FALSE(row.join(u'|').contains(other)) << row.join(u'|').toStdString();
        }
        EXPECT_EQ(titles.join(u'\n').toStdString(),
                  (QStringLiteral("ANIVERSARIANTES DO MÊS DE ") + month).toStdString());
        QStringList expected;
        for (int number = 1; number <= kMembersEach; ++number) {
            expected << memberName(month, number);
        }
        members.sort();
        EXPECT_EQ(members.join(u'\n').toStdString(), expected.join(u'\n').toStdString());

        // Every print beside the other station is that same print, row for row.
        ASSERT_EQ(outcome.together.size(), static_cast<size_t>(kPrints));
        int differing = 0;
        for (const std::vector<StagingRow>& rows : outcome.together) {
            differing += rows == outcome.alone ? 0 : 1;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(outcome.keptStaged == outcome.alone);
    }
}

}  // namespace
}  // namespace velorina
