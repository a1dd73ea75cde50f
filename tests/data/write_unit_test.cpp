// Units of work that write, on the engine the tests run on (the file, or the server with
// VELORINA_TEST_ENGINE=servidor): only a WriteUnit committed on purpose keeps anything, the
// engine itself refuses a write inside a unit opened for reading, and a change or deletion
// that touched no row is never taken for a success.
#include "data/write_unit.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/engine_condition.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace velorina {
namespace {

using namespace Qt::StringLiterals;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

class WriteUnitTest : public ::testing::Test {
  protected:
    QString count(const QString& table, const QString& where = u"1 = 1"_s) {
        store.AbreDB();
        store.openRecordSet(u"SELECT count(*) AS n FROM %1 WHERE %2"_s.arg(table, where),
                            CursorUse::Lookup);
        const QString n = store.rs().text(0);
        store.FechaDB();
        return n;
    }
    void addCongregation(const QString& name) {
        WriteUnit unit(store);
        store.connection().execute(u"INSERT INTO TBCongregacoes (Congregacao) VALUES (?)"_s,
                                   {name});
        unit.commit();
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
};

// Every kind of write a read unit could attempt, through the connection and through the
// record set: each is refused by the engine, and nothing of it is stored.
TEST_F(WriteUnitTest, AReadUnitRefusesEveryWrite) {
    addCongregation(u"VILA"_s);
    struct Write {
        const char* label;
        std::function<void(DataStore&)> run;
    };
    const auto sql = [](const QString& statement) {
        return [statement](DataStore& store) { store.connection().execute(statement); };
    };
    const Write writes[] = {
        {"insert", sql(u"INSERT INTO TBCongregacoes (Congregacao) VALUES ('NOVA')"_s)},
        {"update", sql(u"UPDATE TBCongregacoes SET Congregacao = 'MUDOU'"_s)},
        {"delete", sql(u"DELETE FROM TBCongregacoes"_s)},
        {"create table", sql(u"CREATE TABLE TBNova (Codigo INT)"_s)},
        {"schema change", [](DataStore& store) { store.execute(u"CREATE TABLE TBNova2"_s); }},
        {"record set add",
         [](DataStore& store) {
             store.openRecordSet(u"Select * from TBCongregacoes"_s, CursorUse::Lookup);
             store.rs().addNew();
             store.rs().setField(u"Congregacao"_s, u"NOVA"_s);
             store.rs().update();
         }},
        {"record set update",
         [](DataStore& store) {
             store.openRecordSet(u"Select * from TBCongregacoes"_s, CursorUse::Lookup);
             store.rs().setField(u"Congregacao"_s, u"MUDOU"_s);
             store.rs().update();
         }},
        {"record set delete",
         [](DataStore& store) {
             store.openRecordSet(u"Select * from TBCongregacoes"_s, CursorUse::Lookup);
             store.rs().deleteCurrent();
         }},
    };
    for (const Write& write : writes) {
        store.AbreDB();
        EXPECT_THROW(write.run(store), DbError) << write.label;
        store.abandonUnitOfWork();
        EXPECT_EQ(count(u"TBCongregacoes"_s), u"1"_s) << write.label;
        EXPECT_EQ(count(u"TBCongregacoes"_s, u"Congregacao = 'VILA'"_s), u"1"_s) << write.label;
    }
    store.AbreDB();
    EXPECT_FALSE(store.connection().tableNames().contains(u"TBNova"_s, Qt::CaseInsensitive));
    store.FechaDB();
}

// Leaving the guard's scope without commit, closing the store with FechaDB, or an error
// thrown through the scope: none keeps the unit's writes. Only commit does.
TEST_F(WriteUnitTest, KeepsNothingUnlessCommitted) {
    struct Ending {
        const char* label;
        std::function<void(DataStore&, WriteUnit&)> end;
        const char* kept;
    };
    const Ending endings[] = {
        {"scope left", [](DataStore&, WriteUnit&) {}, "0"},
        {"closed with FechaDB", [](DataStore& store, WriteUnit&) { store.FechaDB(); }, "0"},
        {"abandoned", [](DataStore&, WriteUnit& unit) { unit.abandon(); }, "0"},
        {"committed", [](DataStore&, WriteUnit& unit) { unit.commit(); }, "1"},
    };
    for (const Ending& ending : endings) {
        {
            WriteUnit unit(store);
            store.connection().execute(u"INSERT INTO TBCongregacoes (Congregacao) VALUES (?)"_s,
                                       {QString::fromUtf8(ending.label)});
            ending.end(store, unit);
        }
        EXPECT_EQ(count(u"TBCongregacoes"_s,
                        u"Congregacao = '%1'"_s.arg(QString::fromUtf8(ending.label))),
                  QString::fromUtf8(ending.kept))
            << ending.label;
    }
    try {
        WriteUnit unit(store);
        addCongregation(u"DENTRO"_s);  // a second unit cannot begin inside the first
        unit.commit();
        ADD_FAILURE() << "a unit began inside a write unit";
    } catch (const DbError&) {
    }
    EXPECT_EQ(count(u"TBCongregacoes"_s, u"Congregacao = 'DENTRO'"_s), u"0"_s);
}

// A unit ended before its commit (a read unit asked for inside it is refused, FechaDB ends
// it) cannot then be reported as kept.
TEST_F(WriteUnitTest, ACommitAfterTheUnitEndedIsAnError) {
    WriteUnit unit(store);
    store.connection().execute(u"INSERT INTO TBCongregacoes (Congregacao) VALUES ('X')"_s);
    EXPECT_THROW(store.AbreDB(), DbError);
    store.FechaDB();
    EXPECT_THROW(unit.commit(), DbError);
    EXPECT_EQ(count(u"TBCongregacoes"_s), u"0"_s);
}

// A row deleted by another station after this one read it: changing or deleting it
// touches nothing, which is told with the changed-elsewhere message, never as done.
TEST_F(WriteUnitTest, ChangingOrDeletingARowNoLongerStoredIsAnError) {
    addCongregation(u"VILA"_s);
    for (const bool deletes : {false, true}) {
        WriteUnit unit(store);
        store.openRecordSet(u"Select * from TBCongregacoes"_s, CursorUse::Lookup);
        ASSERT_FALSE(store.rs().eof());
        // Deleted as another station's earlier unit would have: the set still holds it.
        store.connection().execute(u"DELETE FROM TBCongregacoes"_s);
        try {
            if (deletes) {
                store.rs().deleteCurrent();
            } else {
                store.rs().setField(u"Congregacao"_s, u"MUDOU"_s);
                store.rs().update();
            }
            ADD_FAILURE() << (deletes ? "delete" : "update") << " of no row was a success";
        } catch (const DbError& error) {
            EXPECT_EQ(error.description(), changedElsewhereMessage());
        }
    }
    EXPECT_EQ(count(u"TBCongregacoes"_s), u"1"_s);
}

}  // namespace
}  // namespace velorina
