// What a database file is found to be when it is checked: the start and the restore act on
// it, so a file cut short, overwritten, another program's or held by another station must
// each be told apart from a sound one.
#include "data/database_check.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "support/temporary_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velorina {
namespace {

using testing::TemporaryProgramFolder;

// Returns an empty array when the file cannot be opened. A missing file therefore reads the same
// before and after the check, so the "only read" comparison still holds for it.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate makes the new bytes the whole file: "x" leaves a 1-byte file, not the old database with
// its first byte changed. A failed ASSERT_TRUE here only returns from this helper, not from the
// test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One row of the table. Only the case that opens with another key sets key; every other case keeps
// the program's password.
struct Case {
    const char* what;
    // Turns the fresh database (with two members) into the case's file; may return a
    // connection to keep open while the file is checked.
    std::function<std::unique_ptr<SqliteConnection>(const QString& path)> make;
    DatabaseCondition expected;
    QString key = DataStore::defaultPassword();
};

// Gives the "no connection to hold" result as the std::function's return type, so most lambdas
// leave nothing open while the check runs.
std::unique_ptr<SqliteConnection> none() {
    return nullptr;
}

TEST(DatabaseCheck, TellsEachKindOfFileApart) {
    // A 4096-byte head: 4 zero bytes, the 15-character text and 4077 more zeros (4 + 15 + 4077 =
    // 4096).
    const QByteArray accessHead =
        QByteArray(4, '\0') + "Standard Jet DB" + QByteArray(4096 - 19, '\0');
    // The "opened with another key" case leaves the file untouched and only passes a different
    // key; a wrong key is expected to look Damaged, not NotDatabase.
    const Case cases[] = {
        {"sound", [](const QString&) { return none(); }, DatabaseCondition::Sound},
        {"missing",
         [](const QString& path) {
             QFile::remove(path);
             return none();
         },
         DatabaseCondition::Missing},
        {"0 bytes",
         [](const QString& path) {
             // The file still exists with 0 bytes, which must be told apart from the removed file
             // of the Missing case.
             QFile::resize(path, 0);
             return none();
         },
         DatabaseCondition::Empty},
        {"1 byte",
         [](const QString& path) {
             writeAll(path, "x");
             return none();
         },
         DatabaseCondition::NotDatabase},
        {"an Access file",
         [&](const QString& path) {
             // Captures accessHead by reference. The lambda runs only inside the loop below, while
             // accessHead is still alive.
             writeAll(path, accessHead);
             return none();
         },
         DatabaseCondition::NotDatabase},
        {"a database of another program, not encrypted",
         [](const QString& path) {
             // The file is removed first, so the new connection starts a new file holding only its
             // own table.
             QFile::remove(path);
             SqliteConnection(path, QString(), true)
                 .execute(QStringLiteral("CREATE TABLE notas (texto TEXT)"));
             return none();
         },
         DatabaseCondition::NotDatabase},
        {"encrypted with the key but without members",
         [](const QString& path) {
             // The right key still opens the file, but without TBMembros it is not taken as the
             // program's database.
             SqliteConnection(path, DataStore::defaultPassword())
                 .execute(QStringLiteral("DROP TABLE TBMembros"));
             return none();
         },
         DatabaseCondition::NotDatabase},
        {"cut at 1 KiB",
         [](const QString& path) {
             // 1024 bytes is less than the 4096-byte first page the other cut cases use.
             QFile::resize(path, 1024);
             return none();
         },
         DatabaseCondition::Damaged},
        {"cut after its first page",
         [](const QString& path) {
             QFile::resize(path, 4096);
             return none();
         },
         DatabaseCondition::Damaged},
        {"cut by its last page",
         [](const QString& path) {
             // Drops the last 4096 bytes of whatever size the fresh file has.
             QFile::resize(path, QFileInfo(path).size() - 4096);
             return none();
         },
         DatabaseCondition::Damaged},
        {"zeroed bytes in a data page",
         [](const QString& path) {
             QByteArray bytes = readAll(path);
             // Zeroes 300 bytes from offset 3 * 4096 + 1200 = 13488, that is, inside the fourth
             // 4096-byte page.
             bytes.replace(3 * 4096 + 1200, 300, QByteArray(300, '\0'));
             writeAll(path, bytes);
             return none();
         },
         DatabaseCondition::Damaged},
        {"opened with another key", [](const QString&) { return none(); },
         DatabaseCondition::Damaged, QStringLiteral("outra senha")},
        {"held by another station",
         [](const QString& path) {
             // The returned connection keeps an exclusive transaction open while inspectDatabase
             // runs. It is declared after folder, so it closes before the folder goes away.
             auto holder = std::make_unique<SqliteConnection>(path, DataStore::defaultPassword());
             holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
             return holder;
         },
         DatabaseCondition::InUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder holding the program's database, so no case sees another's
        // damage.
        TemporaryProgramFolder folder;
        // Two members are written so that a Sound file reports exactly 2.
        SqliteConnection(folder.databasePath(), DataStore::defaultPassword())
            .execute(QStringLiteral("INSERT INTO TBMembros (Codigo, Membro) VALUES (1, 'ANA'), "
                                    "(2, 'JOÃO')"));
        const std::unique_ptr<SqliteConnection> holder = c.make(folder.databasePath());
        // The snapshot is taken after make has changed the file, so only what inspectDatabase does
        // is compared.
        const QByteArray before = readAll(folder.databasePath());
        const DatabaseInspection found = inspectDatabase(folder.databasePath(), c.key, 0, true);
        EXPECT_EQ(found.condition, c.expected);
        // A member count is expected only for a Sound file; every other condition reports -1.
        EXPECT_EQ(found.members, c.expected == DatabaseCondition::Sound ? 2 : -1);
        EXPECT_EQ(readAll(folder.databasePath()), before);  // only read
    }
}

}  // namespace
}  // namespace velorina
