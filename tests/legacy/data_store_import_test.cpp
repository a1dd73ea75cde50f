// The locate dialog of a missing database: an Access file chosen there is imported.

#include "data/data_store.h"
#include "data/legacy/import_messages.h"
#include "data/legacy/legacy_import.h"
#include "legacy_fixtures.h"
#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <QFile>

namespace velorina::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Fixture for the locate dialog. The program folder starts with no database, and the store answers
// its own prompts from `prompt_`, so a test queues the file the user would pick before calling
// `AbreDB`.
class LocateLegacyFile : public ::testing::Test {
  protected:
    // Runs in the constructor body, after `store_` and `prompt_` exist, so the store's locate path
    // already offers the Access import when a test opens it.
    LocateLegacyFile() { installLegacyImport(store_, prompt_); }

    TemporaryProgramFolder folder_{TemporaryProgramFolder::Database::None};
    ScriptedPrompt prompt_;
    // Declared after `folder_` and `prompt_` because members are built in declaration order and
    // the store needs the folder's path and the prompt at construction.
    DataStore store_{folder_.path(), DataStore::defaultPassword(), prompt_};
};

TEST_F(LocateLegacyFile, ImportsTheAccessFileAndShowsTheSummary) {
    // The scripted answer to the locate dialog that `AbreDB` shows once it finds no database.
    prompt_.queueFile(legacyFixture(u"meza-merchant-taylors-a2000.mdb"_s));

    store_.AbreDB();

    ASSERT_TRUE(store_.isOpen());
    // Exactly two messages: the not-found notice that leads to the dialog, then the import
    // summary.
    ASSERT_EQ(prompt_.all().size(), 2U);
    EXPECT_TRUE(prompt_.takeOldest().text.startsWith(u"O banco de dados não foi encontrado"_s));
    const ShownMessage summary = prompt_.takeOldest();
    EXPECT_EQ(summary.text,
              u"Importação concluída: 1 tabela, 20 registros.\r\nmerchant_taylors: 20 registros"_s);
    EXPECT_EQ(summary.title, messageTitle());
    EXPECT_EQ(summary.icon, MessageIcon::Information);
    ASSERT_FALSE(prompt_.progressSteps().isEmpty());
    EXPECT_EQ(prompt_.progressSteps().first(), u"Importando merchant_taylors (tabela 1 de 1)…"_s);
    store_.openRecordSet(u"SELECT * FROM merchant_taylors"_s, CursorUse::Lookup);
    EXPECT_EQ(store_.rs().recordCount(), 20);
    store_.FechaDB();

    store_.AbreDB();  // the imported database is now the one in place
    EXPECT_TRUE(store_.isOpen());
    // The queued file was used up by the first open, and the second open leaves no scripted answer
    // waiting and reports no fault.
    EXPECT_TRUE(prompt_.pending().empty());
    EXPECT_TRUE(prompt_.faults().isEmpty());
}

// A Jet 3 file is refused with an exclamation message, and no database file is left at the
// program's database path.
TEST_F(LocateLegacyFile, RefusesAnAccess97FileAndPutsNothingInPlace) {
    prompt_.queueFile(legacyFixture(u"jackcess-jet3-a97.mdb"_s));

    store_.AbreDB();

    EXPECT_FALSE(store_.isOpen());
    ASSERT_EQ(prompt_.all().size(), 2U);
    const ShownMessage refusal = prompt_.all().back();
    EXPECT_EQ(refusal.text, accessJet3Message());
    EXPECT_EQ(refusal.title, messageTitle());
    EXPECT_EQ(refusal.icon, MessageIcon::Exclamation);
    EXPECT_FALSE(QFile::exists(folder_.databasePath()));
}

// A file that is already a Velorina database is still copied byte for byte, with only the
// not-found message shown.
TEST_F(LocateLegacyFile, StillCopiesAVelorinaDatabase) {
    TemporaryProgramFolder backup;
    prompt_.queueFile(backup.databasePath());

    store_.AbreDB();

    EXPECT_TRUE(store_.isOpen());
    EXPECT_EQ(prompt_.all().size(), 1U);
    EXPECT_EQ(readAll(folder_.databasePath()), readAll(backup.databasePath()));
}

}  // namespace
}  // namespace velorina::testing
