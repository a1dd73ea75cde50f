// Where the data lives: beside a program that can write its folder, in the user's data
// folder for an installed one, which starts from the installed template.
#include "data/data_folder.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "support/scripted_prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

namespace velorina {
namespace {

// A temporary machine: a program folder (<root>/prefix/bin), optionally with the template
// an installation ships (<root>/prefix/share/velorina), and a user data folder that does
// not exist yet (<root>/home/Velorina).
class Machine {
  public:
    // The user folder is never created here, so the tests can check whether chooseDataFolder or
    // prepareDataFolder made it.
    explicit Machine(bool withTemplate) {
        QDir().mkpath(programFolder());
        if (withTemplate) {
            writeFile(templatePath(), "template");
        }
    }
    // All paths lie under root_, a QTemporaryDir that removes the whole tree when the Machine goes
    // away.
    QString programFolder() const { return root_.filePath(QStringLiteral("prefix/bin")); }
    QString userFolder() const { return root_.filePath(QStringLiteral("home/Velorina")); }
    QString templatePath() const {
        return root_.filePath(QStringLiteral("prefix/share/velorina/BDAROLVASTRA.mdb"));
    }
    // Parent folders are made first; a failed open ends only this helper through ASSERT_TRUE, and
    // the calling test is marked as failed.
    static void writeFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to an
    // empty one.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private:
    QTemporaryDir root_;
};

// Makes a folder read-only for as long as it lives.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(QString path) : path_(std::move(path)) {
        // Only owner read and execute remain, so the folder can be listed and entered but not
        // written.
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Write permission comes back on destruction so that the QTemporaryDir can delete what is
    // inside.
    ~ReadOnlyFolder() {
        QFile::setPermissions(
            path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Not copyable, so the permissions are restored exactly once.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  private:
    QString path_;
};

TEST(DataFolder, TheProgramFolderKeepsTheDataOnlyWhenWritableAndNotInstalled) {
    enum class Program { Writable, Installed, ReadOnly, OnReadOnlyFileSystem };
    struct Case {
        const char* name;
        Program program;
        bool expectProgramFolder;
    };
    const Case cases[] = {
        {"a build or a pen-drive copy", Program::Writable, true},
        {"an installation, even one this user can write", Program::Installed, false},
        {"a folder this user cannot write", Program::ReadOnly, false},
        {"a folder no one can write, not even the administrator", Program::OnReadOnlyFileSystem,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.program == Program::ReadOnly && ::geteuid() == 0) {
            continue;  // the administrator writes read-only folders; the next case stands in
        }
        // Installed differs from Writable only in the template placed under share, and the
        // expectation shows that this alone sends the data to the user folder.
        const Machine machine(c.program == Program::Installed);
        // The optional keeps the folder read-only until the end of this loop pass, after the
        // choice has been made.
        std::optional<ReadOnlyFolder> readOnly;
        if (c.program == Program::ReadOnly) {
            readOnly.emplace(machine.programFolder());
        }
        // /proc/self is a real folder in which no file can be created.
        const QString program = c.program == Program::OnReadOnlyFileSystem
                                    ? QStringLiteral("/proc/self")
                                    : machine.programFolder();
        EXPECT_EQ(chooseDataFolder(program, machine.userFolder()),
                  c.expectProgramFolder ? program : machine.userFolder());
    }
}

// Deciding whether the folder is writable must leave no entry at all behind, hidden ones included.
TEST(DataFolder, TheWritabilityProbeLeavesNothingBehind) {
    const Machine machine(false);
    ASSERT_EQ(chooseDataFolder(machine.programFolder(), machine.userFolder()),
              machine.programFolder());
    EXPECT_EQ(QDir(machine.programFolder())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST(DataFolder, FirstStartOfAnInstallationCopiesTheTemplateButNeverOverAFile) {
    struct Case {
        const char* name;
        bool withTemplate;
        QByteArray existing;  // a database already in the user folder, or none
        QByteArray expected;  // the user folder's database afterwards, or none
    };
    const Case cases[] = {
        {"first start", true, QByteArray(), "template"},
        {"the user's own database stays", true, "church data", "church data"},
        {"no template: nothing to copy, the store will ask", false, QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a template, the program folder is made read-only so that it is not picked; an
        // administrator could write it anyway, so that case is skipped.
        if (!c.withTemplate && ::geteuid() == 0) {
            continue;  // the administrator can write a read-only folder
        }
        const Machine machine(c.withTemplate);
        const QString database = QDir(machine.userFolder()).filePath(DataStore::databaseFileName());
        // A non-empty existing database is written first, which also creates the user folder;
        // otherwise the folder does not exist yet.
        if (!c.existing.isEmpty()) {
            Machine::writeFile(database, c.existing);
        }
        std::optional<ReadOnlyFolder> readOnly;
        if (!c.withTemplate) {
            readOnly.emplace(machine.programFolder());  // installed without its template
        }
        // Every case, even one with nothing to copy, answers with the user folder and leaves that
        // folder created.
        EXPECT_EQ(prepareDataFolder(machine.programFolder(), machine.userFolder()),
                  machine.userFolder());
        EXPECT_TRUE(QFileInfo(machine.userFolder()).isDir());
        EXPECT_EQ(QFileInfo::exists(database), !c.expected.isEmpty());
        // The copied file holds the template's bytes, and a file already there keeps its own.
        EXPECT_EQ(Machine::readFile(database), c.expected);
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(QFileInfo(database).isWritable());
        }
        // The template itself is never changed by the copy.
        EXPECT_EQ(Machine::readFile(machine.templatePath()), c.withTemplate ? "template" : "");
    }
}

// A writable folder without a template counts as a build: its own folder is returned, no user
// folder is made and no database is put anywhere.
TEST(DataFolder, PreparingABuildFolderCopiesNothing) {
    const Machine machine(false);
    EXPECT_EQ(prepareDataFolder(machine.programFolder(), machine.userFolder()),
              machine.programFolder());
    EXPECT_FALSE(QFileInfo::exists(machine.userFolder()));
    EXPECT_FALSE(
        QFileInfo::exists(QDir(machine.programFolder()).filePath(DataStore::databaseFileName())));
}

TEST(DataFolder, AnInstallationOpensItsCopiedTemplateWithoutAsking) {
    const Machine machine(false);
    // A real, empty database is written where the template goes and made read-only for its owner,
    // so its copy must still open without the store asking for a file.
    QDir().mkpath(QFileInfo(machine.templatePath()).absolutePath());
    ASSERT_TRUE(createFreshDatabase(machine.templatePath(), DataStore::defaultPassword(),
                                    QDate(2026, 3, 5)));
    QFile::setPermissions(machine.templatePath(), QFileDevice::ReadOwner);

    testing::ScriptedPrompt prompt;
    DataStore store(prepareDataFolder(machine.programFolder(), machine.userFolder()),
                    DataStore::defaultPassword(), prompt);
    store.AbreDB();
    ASSERT_TRUE(store.isOpen());
    store.openRecordSet(QStringLiteral("SELECT Igreja FROM TbIgrejas"), CursorUse::Lookup);
    // The template's church table is empty, so the record set starts at eof.
    EXPECT_TRUE(store.rs().eof());
    store.FechaDB();
    // No message or dialog came up, and the store's file is the one in the user folder.
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_EQ(store.databasePath(),
              QDir(machine.userFolder()).filePath(DataStore::databaseFileName()));
}

}  // namespace
}  // namespace velorina
