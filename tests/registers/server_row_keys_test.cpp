// On the server a row is named by its key, which no update and no vacuum changes: the
// congregations screen alters a row, the server then compacts the table (moving every
// row), and the screen alters the row again, hitting that row and no other.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/server_connection.h"
#include "data/write_unit.h"
#include "registers/usr_congregacoes.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using namespace Qt::StringLiterals;
using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::ServerTestDatabase;
using testing::TemporaryProgramFolder;

class ServerRowKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        VELORINA_NEED_TEST_SERVER();
        database = std::make_unique<ServerTestDatabase>(*testing::testServer());
        database->writeSettings(folder.path());
        store = std::make_unique<DataStore>(folder.path(), DataStore::defaultPassword(), prompt);
        report = std::make_unique<ErrorReport>(*store, prompt);
        context = std::make_unique<ProgramContext>(*store, prompt, *report, navigator);
        context->today = [] { return QDate(2026, 6, 1); };
    }

    // The cities of the congregations, by name, as stored.
    QStringList cities() {
        QStringList rows;
        store->AbreDB();
        store->openRecordSet(
            u"SELECT Congregacao, CIDADE FROM TBCongregacoes ORDER BY Congregacao"_s,
            CursorUse::List);
        for (RecordSet& rs = store->rs(); !rs.eof(); rs.moveNext()) {
            rows << rs.text(0) + u'=' + rs.text(1);
        }
        store->FechaDB();
        return rows;
    }

    // The screen shows the congregation of key, its city is typed and Alter pressed.
    void alterCity(UsrCongregacoes& screen, qint64 key, const QString& city) {
        ControlState& list = screen.form()[screen.listName()];
        list.selectedRow = -1;
        for (size_t i = 0; i < list.rows.size(); ++i) {
            if (list.rows[i].value(0) == QString::number(key)) {
                list.selectedRow = static_cast<int>(i);
            }
        }
        ASSERT_GE(list.selectedRow, 0) << key;
        screen.listRowChosen();
        screen.form().setText(u"txtcidade"_s, city);
        screen.Alterar_Click();
        ASSERT_FALSE(prompt.pending().empty());
        EXPECT_EQ(prompt.takeOldest().text, u"Alteração efetuada com sucesso!!"_s);
        EXPECT_TRUE(prompt.pending().empty());
    }

    TemporaryProgramFolder folder{TemporaryProgramFolder::Database::None};
    std::unique_ptr<ServerTestDatabase> database;
    ScriptedPrompt prompt;
    QuietNavigator navigator;
    std::unique_ptr<DataStore> store;
    std::unique_ptr<ErrorReport> report;
    std::unique_ptr<ProgramContext> context;
};

TEST_F(ServerRowKeys, AlterHitsTheSameRowAfterTheServerMovesEveryRow) {
    {
        WriteUnit unit(*store);
        for (const QString& name : {u"ALFA"_s, u"BETA"_s, u"GAMA"_s}) {
            store->connection().execute(
                u"INSERT INTO TBCongregacoes (Congregacao, Igreja, CIDADE) VALUES (?, 'SEDE', "
                "'RECIFE')"_s,
                {name});
        }
        unit.commit();
    }
    UsrCongregacoes screen(*context);
    screen.Form_Load();
    while (!prompt.pending().empty()) {
        prompt.takeOldest();
    }
    alterCity(screen, 2, u"OLINDA"_s);
    EXPECT_EQ(cities(), (QStringList{u"ALFA=RECIFE"_s, u"BETA=OLINDA"_s, u"GAMA=RECIFE"_s}));

    // Another station changes the other rows again and again, and the server compacts the
    // table: every row is written elsewhere, and the places rows left are taken by others.
    ServerConnection other(database->settings());
    for (int round = 0; round < 5; ++round) {
        other.execute(u"UPDATE TBCongregacoes SET bairro = '%1' WHERE Codigo <> 2"_s.arg(round));
        other.execute(u"VACUUM TBCongregacoes"_s);
    }
    other.execute(u"VACUUM FULL TBCongregacoes"_s);
    other.execute(u"INSERT INTO TBCongregacoes (Congregacao, CIDADE) VALUES ('DELTA', 'RECIFE')"_s);

    screen.Cmdlimpar_Click();
    alterCity(screen, 2, u"PAULISTA"_s);
    EXPECT_EQ(cities(), (QStringList{u"ALFA=RECIFE"_s, u"BETA=PAULISTA"_s, u"DELTA=RECIFE"_s,
                                     u"GAMA=RECIFE"_s}));
}

// Another station's update gives the row a new place on the server while this station holds
// it in a record set: the set's change still reaches that row, by its key.
TEST_F(ServerRowKeys, ARowMovedByAnotherStationIsStillTheRowTheSetChanges) {
    {
        WriteUnit unit(*store);
        for (const QString& name : {u"ALFA"_s, u"BETA"_s}) {
            store->connection().execute(
                u"INSERT INTO TBCongregacoes (Congregacao, CIDADE) VALUES (?, 'RECIFE')"_s, {name});
        }
        unit.commit();
    }
    {
        WriteUnit unit(*store);
        store->openRecordSet(u"Select * from TBCongregacoes where Congregacao = 'BETA'"_s,
                             CursorUse::Lookup);
        ASSERT_FALSE(store->rs().eof());
        ServerConnection(database->settings())
            .execute(u"UPDATE TBCongregacoes SET bairro = 'CENTRO' WHERE Congregacao = 'BETA'"_s);
        store->rs().setField(u"CIDADE"_s, u"OLINDA"_s);
        store->rs().update();
        unit.commit();
    }
    EXPECT_EQ(cities(), (QStringList{u"ALFA=RECIFE"_s, u"BETA=OLINDA"_s}));
}

}  // namespace
}  // namespace velorina
