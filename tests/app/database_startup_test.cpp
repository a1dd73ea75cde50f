// The check of the database before the login: trying again once another station lets the
// file go, offering the newest copy that is good rather than the newest file, never calling
// a file damaged because another copy of the program is writing it, and never restoring
// over a file another copy has open.
#include "app/database_startup.h"
#include "app/database_backup.h"
#include "app/database_copies.h"
#include "app/database_whole_check.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "data/station_lock.h"
#include "data/write_unit.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "support/write_protection.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

using testing::QuietNavigator;

// Answers the scripted questions; the first question also lets another station's hold go,
// as if that station finished while the user read the message.
class ReleasingPrompt : public ScriptedPrompt {
  public:
    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons, MessageAnswer defaultAnswer) override {
        holder.reset();
        return ScriptedPrompt::message(text, title, icon, buttons, defaultAnswer);
    }
    std::unique_ptr<SqliteConnection> holder;
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StartCheck : public ::testing::Test {
  protected:
    TemporaryProgramFolder folder;
    ReleasingPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator};
};

TEST_F(StartCheck, TryingAgainGoesOnOnceTheOtherStationLetsGo) {
    prompt.holder =
        std::make_unique<SqliteConnection>(folder.databasePath(), DataStore::defaultPassword());
    prompt.holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    const QByteArray before = readAll(folder.databasePath());
    prompt.queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(databaseReadyAtStart(context));
    ASSERT_EQ(prompt.all().size(), 1U);
    EXPECT_TRUE(prompt.all().front().text.contains(QStringLiteral("está em uso")));
    EXPECT_EQ(readAll(folder.databasePath()), before);
}

TEST_F(StartCheck, OffersTheNewestCopyThatPassesTheCheck) {
    // An older good dated copy, then a newer latest copy that is damaged.
    const QString good = datedBackupPath(folder.path(), QDate(2026, 3, 1));
    QDir().mkpath(QFileInfo(good).absolutePath());
    ASSERT_TRUE(QFile::copy(folder.databasePath(), good));
    {
        QFile older(good);
        ASSERT_TRUE(older.open(QIODevice::ReadWrite));
        older.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(18, 30)),
                          QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(QFile::copy(folder.databasePath(), backupPath(folder.path())));
    QFile::resize(backupPath(folder.path()), 8192);
    QFile::resize(folder.databasePath(), 2048);
    const QByteArray damaged = readAll(folder.databasePath());

    prompt.queueAnswer(MessageAnswer::No);  // not this copy
    prompt.queueAnswer(MessageAnswer::No);  // nor another: leave
    EXPECT_FALSE(databaseReadyAtStart(context));
    ASSERT_EQ(prompt.all().size(), 2U);
    EXPECT_TRUE(prompt.all().front().text.contains(
        QStringLiteral("A cópia de segurança mais recente em bom estado é \"%1\", de 01/03/2026 "
                       "às 18:30, com 0 membros.")
            .arg(good)));
    EXPECT_EQ(readAll(folder.databasePath()), damaged);
    EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral(".anterior")));
}

// Another program writing the file the whole time: one row of a few kilobytes a unit, so
// the file grows by a page or more with every commit.
class GrowingFile {
  public:
    explicit GrowingFile(const QString& path) {
        SqliteConnection setup(path, DataStore::defaultPassword());
        setup.execute(QStringLiteral("CREATE TABLE crescimento (dados BLOB)"));
        writer_ = std::thread([this, path] {
            SqliteConnection connection(path, DataStore::defaultPassword());
            while (!stop_) {
                connection.execute(
                    QStringLiteral("INSERT INTO crescimento VALUES (randomblob(3000))"));
                ++commits_;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~GrowingFile() {
        stop_ = true;
        writer_.join();
    }
    int commits() const { return commits_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<int> commits_{0};
    std::thread writer_;
};

TEST_F(StartCheck, AFileGrowingUnderAnotherConnectionIsNeverCalledDamaged) {
    const GrowingFile growing(folder.databasePath());
    for (int start = 0; start < 20; ++start) {
        // Each start a new copy of the program; an "em uso" met is tried again.
        ScriptedPrompt answers;
        for (int i = 0; i < 5; ++i) {
            answers.queueAnswer(MessageAnswer::Yes);
        }
        DataStore copy(folder.path(), DataStore::defaultPassword(), answers);
        ErrorReport copyReport(copy, answers);
        ProgramContext copyContext{copy, answers, copyReport, navigator};
        EXPECT_TRUE(databaseReadyAtStart(copyContext)) << "start " << start;
        for (const auto& shown : answers.all()) {
            EXPECT_FALSE(shown.text.contains(QStringLiteral("danificado")))
                << shown.text.toStdString();
        }
        EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral(".anterior")));
    }
    EXPECT_GT(growing.commits(), 20);
}

TEST_F(StartCheck, ADamagedFileOpenInAnotherCopyIsNotOfferedForRestore) {
    QDir().mkpath(QFileInfo(backupPath(folder.path())).absolutePath());
    ASSERT_TRUE(QFile::copy(folder.databasePath(), backupPath(folder.path())));
    QFile::resize(folder.databasePath(), 2048);
    const QByteArray damaged = readAll(folder.databasePath());
    StationLock otherCopy(folder.databasePath());
    ASSERT_TRUE(otherCopy.holdShared());

    prompt.queueAnswer(MessageAnswer::No);  // do not try again: leave
    EXPECT_FALSE(databaseReadyAtStart(context));
    ASSERT_EQ(prompt.all().size(), 1U);
    EXPECT_TRUE(prompt.all().front().text.contains(
        QStringLiteral("está aberto em outra janela do Velorina")));
    EXPECT_FALSE(prompt.all().front().text.contains(QStringLiteral("restaur")));
    EXPECT_EQ(readAll(folder.databasePath()), damaged);

    // Once the other copy is closed, the copy is offered and restored.
    otherCopy.release();
    prompt.queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(databaseReadyAtStart(context));
    EXPECT_TRUE(prompt.all().at(1).text.contains(QStringLiteral("Deseja restaurá-la?")));
    EXPECT_NE(readAll(folder.databasePath()), damaged);
}

// A folder where the side file cannot be made (a read-only medium) starts as before: no
// copy can mark it, so there is nothing to wait for.
TEST_F(StartCheck, AFolderWhereNoCopyCanMarkTheFileStartsAsBefore) {
    const testing::WriteProtection readOnly(folder.path());
    EXPECT_TRUE(databaseReadyAtStart(context));
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_FALSE(QFile::exists(StationLock::sideFilePath(folder.databasePath())));
}

TEST_F(StartCheck, ARestoreCutShortIsClearedAtTheNextStart) {
    const QString unfinished = restoringPath(folder.databasePath());
    ASSERT_TRUE(QFile::copy(folder.databasePath(), unfinished));
    EXPECT_TRUE(databaseReadyAtStart(context));
    EXPECT_FALSE(QFile::exists(unfinished));
    EXPECT_TRUE(prompt.all().empty());
}

TEST_F(StartCheck, ARestoreWaitsForTheOtherCopiesAndIsRefusedWhileOneIsOpen) {
    const QString copy = backupPath(folder.path());
    QDir().mkpath(QFileInfo(copy).absolutePath());
    ASSERT_TRUE(QFile::copy(folder.databasePath(), copy));
    ASSERT_TRUE(databaseReadyAtStart(context));  // this copy holds its shared lock
    const QByteArray before = readAll(folder.databasePath());

    auto otherCopy = std::make_unique<StationLock>(folder.databasePath());
    ASSERT_TRUE(otherCopy->holdShared());
    const CopyOutcome refused = restoreDatabaseFrom(store, copy);
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("aberto em outra janela do Velorina")))
        << refused.message.toStdString();
    EXPECT_EQ(readAll(folder.databasePath()), before);
    EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral(".anterior")));
    EXPECT_TRUE(store.stationLock().holdsShared());

    // Another copy that closes while the restore waits lets it go on.
    std::thread closing([&otherCopy] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        otherCopy.reset();
    });
    const CopyOutcome restored = restoreDatabaseFrom(store, copy);
    closing.join();
    EXPECT_TRUE(restored.done) << restored.message.toStdString();
    EXPECT_TRUE(store.stationLock().holdsShared());

    // While a restore holds the file, a copy starting waits, then is told it is in use.
    StationLock restoring(folder.databasePath());
    store.stationLock().release();
    ASSERT_TRUE(restoring.takeExclusive());
    EXPECT_FALSE(StationLock(folder.databasePath()).holdShared(50));
}

// A file whose pages past its schema hold a table of many rows; one of those pages is then
// damaged. The start after a clean close reads the header and the schema only, and does not
// meet it; the start after any other end reads every page.
class DamagedPage : public StartCheck {
  protected:
    void SetUp() override {
        SqliteConnection file(folder.databasePath(), DataStore::defaultPassword());
        file.execute(QStringLiteral("CREATE TABLE anotacoes (texto TEXT)"));
        file.execute(QStringLiteral("BEGIN"));
        for (int row = 0; row < 400; ++row) {
            file.execute(QStringLiteral("INSERT INTO anotacoes VALUES (?)"),
                         {QString(1500, QChar(u'a' + row % 26))});
        }
        file.execute(QStringLiteral("COMMIT"));
    }
    // Changes bytes in the middle of one of the last pages, which hold the table's rows.
    void damageAPageOfRows() {
        QFile file(folder.databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() - 3 * 4096 + 2000));
        file.write(QByteArray(64, '\x5a'));
    }
    // A copy of the program that ran and ended: through the program's end, or killed.
    void runAndEnd(bool cleanly) {
        ScriptedPrompt answers;
        DataStore copy(folder.path(), DataStore::defaultPassword(), answers);
        ErrorReport copyReport(copy, answers);
        ProgramContext copyContext{copy, answers, copyReport, navigator};
        ASSERT_TRUE(databaseReadyAtStart(copyContext));
        ASSERT_TRUE(answers.all().empty());
        if (cleanly) {
            copy.stationLock().closeCleanly();
        }
    }
    int congregations() {
        SqliteConnection file(folder.databasePath(), DataStore::defaultPassword());
        Statement count = file.prepare(QStringLiteral("SELECT count(*) FROM TBCongregacoes"));
        count.bind({});
        return count.step() ? count.value(0).toInt() : -1;
    }
};

TEST_F(DamagedPage, AfterACleanCloseTheStartSkipsThePagesAndTheBackupStillChecksThem) {
    runAndEnd(true);
    makeExitBackup(store, QDate(2026, 3, 1));
    const QByteArray goodBackup = readAll(backupPath(folder.path()));
    ASSERT_FALSE(goodBackup.isEmpty());
    damageAPageOfRows();

    EXPECT_TRUE(databaseReadyAtStart(context));
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_TRUE(prompt.progressSteps().empty());  // no page past the schema was read

    // The unit of work that meets the page fails whole: the row it wrote first is not kept,
    // and the user reads that the file is damaged and nothing was changed.
    const int before = congregations();
    EXPECT_FALSE(
        runEvent(report, QStringLiteral("Formulário Teste"), QStringLiteral("evento"), [this] {
            WriteUnit unit(store);
            store.connection().execute(
                QStringLiteral("INSERT INTO TBCongregacoes (Congregacao) VALUES ('NOVA')"));
            store.connection().execute(QStringLiteral("SELECT max(length(texto)) FROM anotacoes"));
            unit.commit();
        }));
    ASSERT_EQ(prompt.all().size(), 1U);
    EXPECT_TRUE(prompt.all().front().text.contains(
        QStringLiteral("está danificado. Nada foi alterado. Restaure uma cópia de segurança")))
        << prompt.all().front().text.toStdString();
    store.releaseFile();
    EXPECT_EQ(congregations(), before);

    // The next backup reads every page: the damaged file never takes the good copy's place.
    const BackupOutcome backup = makeExitBackup(store, QDate(2026, 3, 2));
    EXPECT_FALSE(backup.made);
    EXPECT_TRUE(backup.message.contains(QStringLiteral("danificado")))
        << backup.message.toStdString();
    EXPECT_EQ(readAll(backupPath(folder.path())), goodBackup);

    // Checked on demand, the damage is found and named.
    const WholeCheckOutcome checked = checkWholeDatabase(store, {});
    EXPECT_FALSE(checked.sound);
    EXPECT_TRUE(checked.message.contains(QStringLiteral("está danificado. Nada foi alterado.")));
}

TEST_F(DamagedPage, AfterACopyWasKilledTheStartChecksEveryPage) {
    runAndEnd(false);
    damageAPageOfRows();
    prompt.queueAnswer(MessageAnswer::No);  // no copy to restore: leave
    EXPECT_FALSE(databaseReadyAtStart(context));
    ASSERT_EQ(prompt.all().size(), 1U);
    EXPECT_TRUE(prompt.all().front().text.contains(QStringLiteral("está danificado")));
    ASSERT_FALSE(prompt.progressSteps().empty());
    EXPECT_EQ(prompt.progressSteps().front(),
              QStringLiteral("Conferindo o banco de dados página por página…"));
}

TEST_F(DamagedPage, AWholeCheckOnDemandTellsHowFarItGotAndClearsTheCheckOwed) {
    ASSERT_TRUE(databaseReadyAtStart(context));  // the first start owes, and makes, the check
    EXPECT_FALSE(store.stationLock().wholeCheckOwed());
    std::vector<std::pair<qint64, qint64>> told;
    const WholeCheckOutcome checked = checkWholeDatabase(
        store, [&told](qint64 done, qint64 total) { told.emplace_back(done, total); });
    EXPECT_TRUE(checked.sound);
    EXPECT_TRUE(checked.message.contains(QStringLiteral("está em bom estado")));
    ASSERT_FALSE(told.empty());
    // Told on this thread while the check ran aside, never past the end until the end.
    EXPECT_EQ(told.back(), std::make_pair(QFileInfo(folder.databasePath()).size(),
                                          QFileInfo(folder.databasePath()).size()));
    for (size_t i = 0; i + 1 < told.size(); ++i) {
        EXPECT_LT(told[i].first, told[i].second);
    }
}

}  // namespace
}  // namespace velorina
