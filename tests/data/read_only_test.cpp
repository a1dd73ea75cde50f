// A database file or folder that cannot be written: the write is refused with a Portuguese
// description that names what cannot be written, and nothing changes.
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "support/write_protection.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;
using testing::WriteProtection;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 churchCount(const QString& path) {
    SqliteConnection connection(path, DataStore::defaultPassword());
    Statement count = connection.prepare(QStringLiteral("SELECT count(*) FROM TbIgrejas"));
    count.bind({});
    return count.step() ? count.value(0).toLongLong() : -1;
}

// The writes a unit of work makes: through the record set, and a data-definition statement.
void addChurch(DataStore& store) {
    store.openRecordSet(QStringLiteral("SELECT * FROM TbIgrejas"), CursorUse::Lookup);
    store.rs().addNew();
    store.rs().setField(QStringLiteral("Igreja"), QStringLiteral("IGREJA NOVA"));
    store.rs().update();
}
void addTable(DataStore& store) {
    store.execute(QStringLiteral("CREATE TABLE TBNova (Codigo INTEGER)"));
}

TEST(ReadOnlyDatabase, WriteIsRefusedNamingTheFileOrFolderAndNothingChanges) {
    struct Case {
        const char* what;
        bool folder;  // the folder is read-only, else the file
        std::function<void(DataStore&)> write;
    };
    const Case cases[] = {
        {"read-only file, record set", false, addChurch},
        {"read-only file, table", false, addTable},
        {"read-only folder, record set", true, addChurch},
        {"read-only folder, table", true, addTable},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        TemporaryProgramFolder folder;
        ScriptedPrompt prompt;
        DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
        const QByteArray before = readAll(folder.databasePath());
        const QString expected =
            each.folder ? QStringLiteral(
                              "A pasta \"%1\" não permite gravação, e o banco de dados "
                              "\"%2\" não pode ser gravado nela. Nada foi alterado.")
                              .arg(folder.path(), folder.databasePath())
                        : QStringLiteral(
                              "O arquivo \"%1\" está protegido contra gravação e não pode "
                              "ser gravado. Nada foi alterado.")
                              .arg(folder.databasePath());
        {
            WriteProtection readOnly(each.folder ? folder.path() : folder.databasePath());
            store.AbreDB();
            ASSERT_TRUE(store.isOpen());
            try {
                each.write(store);
                store.FechaDB();
                ADD_FAILURE() << "the write went through";
            } catch (const DbError& error) {
                EXPECT_EQ(error.description().toStdString(), expected.toStdString());
                store.abandonUnitOfWork();
            }
            // Reading still works.
            store.AbreDB();
            store.openRecordSet(QStringLiteral("SELECT * FROM TBMeses"), CursorUse::List);
            EXPECT_FALSE(store.rs().eof());
            store.releaseFile();
        }
        EXPECT_TRUE(prompt.all().empty());
        EXPECT_EQ(readAll(folder.databasePath()), before);
        EXPECT_EQ(churchCount(folder.databasePath()), 0);
        EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral("-journal")));
    }
}

}  // namespace
}  // namespace velorina
