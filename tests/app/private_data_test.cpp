// The church's data is the user's alone: after the first start of an installation and an
// exit backup, its folders are 0700 and its files 0600, older files included, and another
// account of the computer cannot read them.
#include "app/database_backup.h"
#include "data/data_folder.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "support/scripted_prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace velorina {
namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777;
}

void writeFile(const QString& path, const QByteArray& content, mode_t mode) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// An installation (<root>/usr/bin beside <root>/usr/share/velorina) started for the first
// time by a user whose data folder already holds a velorina.ini, then left with a backup.
// Every folder on the way to the data is open to all (0755), as a home folder may be.
class FirstStart : public ::testing::Test {
  protected:
    void SetUp() override {
        ::chmod(QFile::encodeName(root_.path()).constData(), 0755);
        QDir().mkpath(programFolder());
        const QString shipped =
            root_.filePath(QStringLiteral("usr/share/velorina/") + DataStore::databaseFileName());
        QDir().mkpath(QFileInfo(shipped).absolutePath());
        ASSERT_TRUE(createFreshDatabase(shipped, DataStore::defaultPassword(), day_));
        ::chmod(QFile::encodeName(shipped).constData(), 0644);
        writeFile(QDir(userFolder()).filePath(QStringLiteral("velorina.ini")),
                  "[banco]\nsenha=580913\n", 0644);
        ::chmod(QFile::encodeName(userFolder()).constData(), 0755);

        dataFolder_ = prepareDataFolder(programFolder(), userFolder());
        ASSERT_EQ(dataFolder_, userFolder());
        DataStore store(dataFolder_, DataStore::defaultPassword(), prompt_);
        store.AbreDB();
        ASSERT_TRUE(store.isOpen());
        store.FechaDB();
        ASSERT_TRUE(makeExitBackup(store, day_).made);
    }

    QString programFolder() const { return root_.filePath(QStringLiteral("usr/bin")); }
    QString userFolder() const { return root_.filePath(QStringLiteral("home/.local/Velorina")); }
    QString data(const QString& relative) const { return QDir(dataFolder_).filePath(relative); }
    QStringList dataFiles() const {
        return {data(DataStore::databaseFileName()), data(QStringLiteral("velorina.ini")),
                backupPath(dataFolder_), datedBackupPath(dataFolder_, day_)};
    }

    QTemporaryDir root_;
    QString dataFolder_;
    testing::ScriptedPrompt prompt_;
    QDate day_{2026, 3, 14};
};

TEST_F(FirstStart, FoldersAre0700AndFiles0600) {
    EXPECT_EQ(modeOf(dataFolder_), 0700U);
    EXPECT_EQ(modeOf(data(QStringLiteral("BKP"))), 0700U);
    for (const QString& file : dataFiles()) {
        EXPECT_EQ(modeOf(file), 0600U) << file.toStdString();
    }
    EXPECT_TRUE(prompt_.all().empty());
}

// Run as another account (nobody), reading is refused; the same reader can read a file
// left open to all beside them, so the refusal is the modes' doing.
TEST_F(FirstStart, AnotherAccountCannotReadThem) {
    if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/usr/bin/setpriv"))) {
        GTEST_SKIP() << "acting as another account needs the superuser and setpriv";
    }
    const auto readsAsNobody = [](const QString& path) {
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/setpriv"),
                     {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                      QStringLiteral("--clear-groups"), QStringLiteral("cat"), path});
        reader.waitForFinished();
        return reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
    };
    const QString open = root_.filePath(QStringLiteral("home/aberto.txt"));
    writeFile(open, "para todos", 0644);
    ASSERT_TRUE(readsAsNobody(open));
    for (const QString& file : dataFiles()) {
        EXPECT_FALSE(readsAsNobody(file)) << file.toStdString();
        // Even with the folder opened again, the file itself stays closed.
        ::chmod(QFile::encodeName(dataFolder_).constData(), 0755);
        ::chmod(QFile::encodeName(data(QStringLiteral("BKP"))).constData(), 0755);
        EXPECT_FALSE(readsAsNobody(file)) << file.toStdString();
        ::chmod(QFile::encodeName(dataFolder_).constData(), 0700);
        ::chmod(QFile::encodeName(data(QStringLiteral("BKP"))).constData(), 0700);
    }
}

}  // namespace
}  // namespace velorina
