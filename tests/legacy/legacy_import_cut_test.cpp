// Every Access fixture cut short at each KiB: each copy is either refused with nothing
// imported, or imports every value exactly as the whole file does. No reading may hang:
// each import ends within ten seconds whatever the cut does to the reading library, and a
// reading that would not end is stopped.

#include "data/data_store.h"
#include "data/legacy/import_messages.h"
#include "data/legacy/legacy_import.h"
#include "legacy_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace velorina::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qint64 kCutStep = 1024;
constexpr qint64 kLongestImportMs = 10'000;

// Every table of a database with every row in order, each value with its kind.
Rows everyValue(Connection& connection) {
    Rows all;
    for (const QString& table : tableNames(connection)) {
        all.push_back({u"table "_s + table});
        const Rows rows =
            queryRows(connection, u"SELECT * FROM %1 ORDER BY rowid"_s.arg(quoteIdentifier(table)));
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

struct Outcome {
    bool ok = false;
    QString message;
    Rows values;
    qint64 milliseconds = 0;
    QStringList leftOver;  // files left in the program folder
};

Outcome importInto(const QString& source) {
    TemporaryProgramFolder folder(TemporaryProgramFolder::Database::None);
    QElapsedTimer clock;
    clock.start();
    const ImportResult result =
        importLegacyDatabase(source, folder.databasePath(), DataStore::defaultPassword());
    Outcome outcome{result.ok, result.message, {}, clock.elapsed(), {}};
    if (result.ok) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        outcome.values = everyValue(connection);
    }
    outcome.leftOver = QDir(folder.path()).entryList(QDir::Files);
    outcome.leftOver.removeAll(u"importacao.log"_s);
    return outcome;
}

std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    const QStringList found = QDir(QStringLiteral(VELORINA_FIXTURES_DIR "/legacy-mdb"))
                                  .entryList({u"*.mdb"_s}, QDir::Files, QDir::Name);
    for (const QString& name : found) {
        names.push_back(name.toStdString());
    }
    return names;
}

class CutFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(CutFixture, IsRefusedWithNothingImportedOrImportsEveryValueOfTheWholeFile) {
    const QString fixture = legacyFixture(QString::fromStdString(GetParam()));
    const QByteArray whole = readAll(fixture);
    ASSERT_FALSE(whole.isEmpty());
    const Outcome uncut = importInto(fixture);
    QTemporaryDir cuts;
    const QString cutPath = QDir(cuts.path()).filePath(u"cortado.mdb"_s);
    int refused = 0;
    int imported = 0;
    for (qint64 length = kCutStep; length < whole.size(); length += kCutStep) {
        SCOPED_TRACE(length);
        writeAll(cutPath, whole.left(length));
        const Outcome cut = importInto(cutPath);
        EXPECT_LT(cut.milliseconds, kLongestImportMs);
        if (cut.ok) {
            ++imported;
            EXPECT_TRUE(uncut.ok);
            EXPECT_TRUE(cut.values == uncut.values);
            EXPECT_EQ(cut.leftOver, QStringList({DataStore::databaseFileName()}));
        } else {
            ++refused;
            EXPECT_TRUE(cut.message.endsWith(u" Nada foi importado."_s))
                << cut.message.toStdString();
            EXPECT_TRUE(cut.leftOver.isEmpty()) << cut.leftOver.join(u' ').toStdString();
        }
    }
    RecordProperty("refused", refused);
    RecordProperty("imported", imported);
    std::printf("%s: %d cuts refused, %d imported whole\n", GetParam().c_str(), refused, imported);
}

INSTANTIATE_TEST_SUITE_P(LegacyImport, CutFixture, ::testing::ValuesIn(fixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A reading that never ends, whatever way it goes wrong, is stopped within its limits and
// reported as a damaged file; what it started is removed and the database stays as it was.
TEST(RunawayReading, IsStoppedAndReportedAsADamagedFile) {
    const char* const names[] = {"tempo.mdb", "memoria.mdb", "falha.mdb", "sai.mdb", "comeca.mdb"};
    LegacyReader runaway{QStringLiteral(VELORINA_RUNAWAY_READER)};
    runaway.baseTimeMs = 2000;
    runaway.timePerMiBMs = 0;
    runaway.baseMemory = qint64{256} << 20;
    runaway.memoryPerFileByte = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TemporaryProgramFolder folder;
        const QByteArray before = readAll(folder.databasePath());
        const QString source = folder.filePath(QString::fromUtf8(name));
        QFile::copy(legacyFixture(u"node-adodb-users-a2003.mdb"_s), source);
        QStringList progress;
        QElapsedTimer clock;
        clock.start();
        const ImportResult result = importLegacyDatabase(
            source, folder.databasePath(), DataStore::defaultPassword(),
            [&progress](const QString& table, int, int) { progress << table; }, runaway);
        EXPECT_LT(clock.elapsed(), kLongestImportMs);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, stoppedReadingMessage());
        EXPECT_EQ(progress, QStringList({u"Tabela"_s}));
        EXPECT_EQ(readAll(folder.databasePath()), before);
        EXPECT_EQ(QDir(folder.path()).entryList({u"*.importando*"_s}, QDir::Files), QStringList());
    }
}

}  // namespace
}  // namespace velorina::testing
