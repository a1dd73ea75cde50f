// Files that cannot be imported are refused with their own message, and the database that
// was there before stays exactly as it was.

#include "data/data_store.h"
#include "data/legacy/import_messages.h"
#include "data/legacy/jet_file.h"
#include "data/legacy/legacy_import.h"
#include "legacy_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace velorina::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Writes the file to refuse into folder and returns its path.
using MakeSource = std::function<QString(const QString& folder)>;

QString fixtureCopy(const QString& folder, const QString& fixture,
                    const std::function<void(QByteArray&)>& change) {
    QByteArray bytes = readAll(legacyFixture(fixture));
    change(bytes);
    const QString path = QDir(folder).filePath(u"escolhido.mdb"_s);
    writeAll(path, bytes);
    return path;
}

// node-adodb-users-a2003.mdb keeps its catalog on page 17. Its first property block (the
// properties of one catalog entry, kept in the entry's row) is "MR2", a chunk of names (a
// 4-byte length at 4, the first name's 2-byte length at 10), then a chunk of property
// records whose first record gives its 2-byte length at 42.
QString changedCatalog(const QString& folder, qsizetype blockOffset, QByteArrayView value) {
    return fixtureCopy(folder, u"node-adodb-users-a2003.mdb"_s, [=](QByteArray& bytes) {
        const qsizetype block = bytes.indexOf(QByteArrayView("MR2\0", 4));
        ASSERT_EQ(block, 17 * 4096 + 1972);
        bytes.replace(block + blockOffset, value.size(), value);
    });
}

struct Refusal {
    const char* label;
    MakeSource source;
    std::function<QString(const QString& source)> message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.label;
}

class LegacyRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(LegacyRefusal, SaysWhyAndLeavesTheDatabaseAsItWas) {
    TemporaryProgramFolder folder;
    const QByteArray before = readAll(folder.databasePath());
    const QString source = GetParam().source(folder.path());

    const ImportResult result =
        importLegacyDatabase(source, folder.databasePath(), DataStore::defaultPassword());

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, GetParam().message(source));
    EXPECT_TRUE(result.tables.empty());
    EXPECT_EQ(readAll(folder.databasePath()), before);
    const QStringList leftOver =
        QDir(folder.path()).entryList({u"*.importando*"_s, u"*.anterior"_s}, QDir::Files);
    EXPECT_TRUE(leftOver.isEmpty()) << leftOver.join(u' ').toStdString();
    const QString log = QString::fromUtf8(readAll(folder.filePath(u"importacao.log"_s)));
    EXPECT_TRUE(log.contains(result.message)) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    LegacyImport, LegacyRefusal,
    ::testing::Values(
        Refusal{"Access 97",
                [](const QString&) { return legacyFixture(u"jackcess-jet3-a97.mdb"_s); },
                [](const QString&) { return accessJet3Message(); }},
        Refusal{"front end of a split database",
                [](const QString&) { return legacyFixture(u"ucanaccess-linked-a2000.mdb"_s); },
                [](const QString&) {
                    return linkedTablesMessage({{u"table2"_s, uR"(C:\db\linkee2.mdb)"_s},
                                                {u"Table1"_s, uR"(C:\db\linkee1.mdb)"_s}});
                }},
        Refusal{"copy cut short",
                [](const QString& folder) {
                    return fixtureCopy(folder, u"meza-merchant-taylors-a2000.mdb"_s,
                                       [](QByteArray& bytes) { bytes.truncate(64 * 1024); });
                },
                [](const QString&) { return cutShortMessage(); }},
        Refusal{"catalog properties whose chunk runs past their block",
                [](const QString& folder) {
                    return changedCatalog(folder, 4, QByteArrayView("\x00\x00\xF0\x00", 4));
                },
                [](const QString&) { return damagedCatalogMessage(); }},
        Refusal{"catalog property name running past its chunk",
                [](const QString& folder) { return changedCatalog(folder, 10, "\xF0\xF0"); },
                [](const QString&) { return damagedCatalogMessage(); }},
        Refusal{"catalog property record without a length",
                [](const QString& folder) {
                    return changedCatalog(folder, 42, QByteArrayView("\x00\x00", 2));
                },
                [](const QString&) { return damagedCatalogMessage(); }},
        Refusal{"catalog row whose first value starts past the row",
                [](const QString& folder) {
                    // The page's first row ends it: 3 bytes of null mask, the count of
                    // values, then the offset of the first value (the entry's name).
                    return fixtureCopy(folder, u"node-adodb-users-a2003.mdb"_s,
                                       [](QByteArray& bytes) {
                                           const qsizetype first = 18 * 4096 - 7;
                                           ASSERT_EQ(bytes.at(first), 32);
                                           bytes[first + 1] = '\xF0';
                                       });
                },
                [](const QString&) { return damagedCatalogMessage(); }},
        Refusal{"Access 2007 file",
                [](const QString& folder) {
                    return fixtureCopy(folder, u"mdb-reader-nopassword-a2000.mdb"_s,
                                       [](QByteArray& bytes) {
                                           bytes.replace(4, 15, "Standard ACE DB");
                                           bytes[0x14] = 0x02;
                                       });
                },
                [](const QString&) { return accessAccdbMessage(); }},
        Refusal{"text file",
                [](const QString& folder) {
                    const QString path = QDir(folder).filePath(u"leia-me.mdb"_s);
                    writeAll(path, "Não é um banco de dados.\n");
                    return path;
                },
                [](const QString&) { return notAccessMessage(); }},
        Refusal{"a Velorina database",
                [](const QString& folder) {
                    const QString path = QDir(folder).filePath(u"copia.mdb"_s);
                    QFile::copy(QDir(folder).filePath(DataStore::databaseFileName()), path);
                    return path;
                },
                [](const QString&) { return notAccessMessage(); }},
        Refusal{"missing file",
                [](const QString& folder) { return QDir(folder).filePath(u"sumiu.mdb"_s); },
                &unreadableFileMessage}));

}  // namespace
}  // namespace velorina::testing
