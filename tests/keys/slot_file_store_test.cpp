/*
 * Tests the slot file kept beside the database. A written file reads back with the church, key id
 * and user names in plain JSON, opens with each user's password, and is written again byte for
 * byte the same. Each test works on its own path in a fresh temporary folder, through the
 * fixture's helpers. The other tests check the file's 0600 mode, that no key, code or password
 * shows in any encoding, how missing, unreadable, damaged and newer files are reported, and that
 * one damaged slot leaves the rest usable. They also check that a failed or killed write leaves a
 * readable file behind.
 */
#include "keys/slot_file_store.h"

#include "church_slots.h"
#include "support/slot_cost_for_tests.h"
#include "support/write_protection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace velorina {
namespace {

using testing::ChurchSlots;
using testing::kUsers;
using Condition = SlotFileReading::Condition;

class SlotFileStore : public ::testing::Test {
  protected:
    // Declared before path_, so path_ is built from a folder that already exists.
    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("BDAROLVASTRA.chaves"));

    // Plants arbitrary contents at the path, replacing any earlier ones.
    void writeBytes(const QByteArray& bytes) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray storedBytes() {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits.
    int mode() {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(path_).constData(), &status), 0);
        return static_cast<int>(status.st_mode & 07777);
    }
};

TEST_F(SlotFileStore, LiesBesideTheDatabase) {
    // The file name is fixed, and its path keeps the database's folder.
    EXPECT_EQ(slotFileName(), QStringLiteral("BDAROLVASTRA.chaves"));
    EXPECT_EQ(slotFilePathFor(QStringLiteral("/dados/igreja/BDAROLVASTRA.mdb")),
              QStringLiteral("/dados/igreja/BDAROLVASTRA.chaves"));
}

TEST_F(SlotFileStore, WrittenAndReadBackTheSlotsOpen) {
    const ChurchSlots church;
    // An empty string back means the write succeeded.
    ASSERT_EQ(writeSlotFile(path_, church.file), QString());
    const SlotFileReading reading = readSlotFile(path_);
    ASSERT_EQ(reading.condition, Condition::Read);
    EXPECT_TRUE(reading.message().isEmpty());
    EXPECT_EQ(reading.file.churchName(), church.file.churchName());
    EXPECT_EQ(reading.file.keyId(), church.key.id());
    EXPECT_EQ(reading.file.userNames(), church.file.userNames());
    // Every user's slot must give back the very key the church was built with.
    for (const auto& user : kUsers) {
        const SlotOpening opening = reading.file.openChurchKey(QString::fromUtf8(user.userName),
                                                               QString::fromUtf8(user.password));
        ASSERT_TRUE(opening.opened()) << user.userName;
        EXPECT_TRUE(*opening.key == church.key);
    }
    // What is written again from what was read is the same file.
    EXPECT_EQ(slotFileBytes(reading.file), storedBytes());
}

TEST_F(SlotFileStore, NamesAreReadWithoutAnyKey) {
    const ChurchSlots church;
    ASSERT_EQ(writeSlotFile(path_, church.file), QString());
    // These fields are parsed as plain JSON, with no key or password involved.
    const QJsonObject root = QJsonDocument::fromJson(storedBytes()).object();
    EXPECT_EQ(root[QStringLiteral("format")].toString(), QStringLiteral("velorina-chaves"));
    EXPECT_EQ(root[QStringLiteral("version")].toInt(), 1);
    EXPECT_EQ(root[QStringLiteral("church")].toString(), church.file.churchName());
    EXPECT_EQ(root[QStringLiteral("keyId")].toString(), church.key.id());
    QStringList names;
    for (const QJsonValue& user : root[QStringLiteral("users")].toArray()) {
        names << user[QStringLiteral("name")].toString();
    }
    EXPECT_EQ(names, church.file.userNames());
}

TEST_F(SlotFileStore, IsPrivateToItsOwnerEvenOverAnOpenFile) {
    writeBytes("{}");
    // The file starts out readable by group and others. Writing over it must not keep that wider
    // mode.
    ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const ChurchSlots church;
    ASSERT_EQ(writeSlotFile(path_, church.file), QString());
    EXPECT_EQ(mode(), 0600);
    // Removing the file makes the second write create it afresh, which must give 0600 as well.
    QFile::remove(path_);
    ASSERT_EQ(writeSlotFile(path_, church.file), QString());
    EXPECT_EQ(mode(), 0600);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{slotFileName()});
}

TEST_F(SlotFileStore, HoldsNoKeyCodeOrPasswordInAnyForm) {
    ChurchSlots church;
    // The secretary's password is changed first, so the search covers both her old password from
    // kUsers and the new one.
    const QString changed = QStringLiteral("Nova senha da secretaria");
    ASSERT_EQ(church.file.setUserSlot(QStringLiteral("secretaria"), changed, church.key,
                                      SlotCostForTests::low()),
              QString());
    ASSERT_EQ(writeSlotFile(path_, church.file), QString());
    const QByteArray stored = storedBytes();

    const QByteArray key = church.key.bytes().view().toByteArray();
    const QString code = testing::shownCode(church.code);
    QStringList texts = {code, QString(code).remove(u'-'), code.toLower(),
                         QString(code).remove(u'-').toLower(), changed};
    for (const auto& user : kUsers) {
        texts << QString::fromUtf8(user.password);
    }
    // The raw key, its hex in both cases, its base64, and the engine key text.
    QByteArrayList forms = {key, key.toHex(), key.toHex().toUpper(), key.toBase64(),
                            church.key.sqlcipherKey().view().toByteArray()};
    for (const QString& text : texts) {
        const QByteArray utf8 = text.toUtf8();
        // Each text in UTF-8, its hex and base64, and its raw UTF-16 units at two bytes each.
        forms << utf8 << utf8.toHex() << utf8.toBase64()
              << QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    for (const QByteArray& form : forms) {
        EXPECT_FALSE(stored.contains(form)) << form.toStdString();
    }
    // Every code group alone too: a group is 6 characters, long enough not to turn up by chance.
    for (const QString& group : code.split(u'-')) {
        // The stored bytes are upper-cased before searching, so a group stored in any case would
        // still be found.
        EXPECT_FALSE(stored.toUpper().contains(group.toLatin1())) << group.toStdString();
    }
}

TEST_F(SlotFileStore, MissingFileIsToldAsSuch) {
    const SlotFileReading reading = readSlotFile(path_);
    EXPECT_EQ(reading.condition, Condition::Missing);
    EXPECT_EQ(reading.message(),
              QStringLiteral("O arquivo das chaves dos usuários não foi encontrado."));
}

// A folder standing at the path is reported as Unreadable, not as Missing or Damaged.
TEST_F(SlotFileStore, AFolderInItsPlaceIsUnreadable) {
    ASSERT_TRUE(QDir().mkpath(path_));
    EXPECT_EQ(readSlotFile(path_).condition, Condition::Unreadable);
}

TEST_F(SlotFileStore, DamagedFilesAreToldAsSuch) {
    const ChurchSlots church;
    const QByteArray whole = slotFileBytes(church.file);
    const QJsonObject root = QJsonDocument::fromJson(whole).object();
    // Copies the valid root, applies one edit and serialises it, so each case differs from a good
    // file by a single change.
    const auto edited = [&root](const std::function<void(QJsonObject&)>& edit) {
        QJsonObject copy = root;
        edit(copy);
        return QJsonDocument(copy).toJson();
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        Condition condition;
    };
    // A newer version gets its own condition. An empty users list still reads.
    const Case cases[] = {
        {"empty", QByteArray(), Condition::Damaged},
        {"cut in half", whole.left(whole.size() / 2), Condition::Damaged},
        {"cut by one byte", whole.chopped(2), Condition::Damaged},
        {"zeros", QByteArray(4096, '\0'), Condition::Damaged},
        {"not an object", QByteArray("[1, 2, 3]"), Condition::Damaged},
        {"another format",
         edited([](QJsonObject& o) { o[QStringLiteral("format")] = QStringLiteral("outro"); }),
         Condition::Damaged},
        {"no version", edited([](QJsonObject& o) { o.remove(QStringLiteral("version")); }),
         Condition::Damaged},
        {"newer version", edited([](QJsonObject& o) { o[QStringLiteral("version")] = 2; }),
         Condition::NewerVersion},
        {"no key id", edited([](QJsonObject& o) { o.remove(QStringLiteral("keyId")); }),
         Condition::Damaged},
        {"users not a list",
         edited([](QJsonObject& o) { o[QStringLiteral("users")] = QStringLiteral("maria"); }),
         Condition::Damaged},
        {"a user with no name", edited([](QJsonObject& o) {
             QJsonArray users = o[QStringLiteral("users")].toArray();
             QJsonObject user = users[0].toObject();
             user.remove(QStringLiteral("name"));
             users[0] = user;
             o[QStringLiteral("users")] = users;
         }),
         Condition::Damaged},
        {"a user twice", edited([](QJsonObject& o) {
             QJsonArray users = o[QStringLiteral("users")].toArray();
             users.append(users[0]);
             o[QStringLiteral("users")] = users;
         }),
         Condition::Damaged},
        {"no users", edited([](QJsonObject& o) { o[QStringLiteral("users")] = QJsonArray(); }),
         Condition::Read},
    };
    for (const Case& c : cases) {
        writeBytes(c.bytes);
        const SlotFileReading reading = readSlotFile(path_);
        EXPECT_EQ(reading.condition, c.condition) << c.name;
        EXPECT_EQ(reading.read(), c.condition == Condition::Read) << c.name;
    }
    // Any Damaged reading carries the one damaged-file message.
    writeBytes("nada");
    EXPECT_EQ(readSlotFile(path_).message(),
              QStringLiteral("O arquivo das chaves dos usuários está danificado."));
}

// Damages one field of joão's slot at a time. The file must still read, joão's slot must report
// DamagedSlot, and maria must still open.
TEST_F(SlotFileStore, ADamagedSlotLeavesTheOthersOpening) {
    const ChurchSlots church;
    QJsonObject root = QJsonDocument::fromJson(slotFileBytes(church.file)).object();
    QJsonArray users = root[QStringLiteral("users")].toArray();
    struct Case {
        const char* name;
        QJsonValue value;
    };
    // joão's slot, one field at a time.
    const Case cases[] = {
        {"sealedChurchKey", QStringLiteral("não é base64!")},
        {"sealedSecretKey", QStringLiteral("AAAA")},
        {"publicKey", QJsonValue()},
        {"checksum", 12},
        {"argon2id", QStringLiteral("caro")},
    };
    for (const Case& c : cases) {
        // Each case starts from the undamaged users array, so only one field is wrong per case.
        QJsonObject user = users[1].toObject();
        user[QString::fromLatin1(c.name)] = c.value;
        QJsonArray damaged = users;
        damaged[1] = user;
        root[QStringLiteral("users")] = damaged;
        writeBytes(QJsonDocument(root).toJson());
        const SlotFileReading reading = readSlotFile(path_);
        ASSERT_EQ(reading.condition, Condition::Read) << c.name;
        EXPECT_EQ(
            reading.file.openChurchKey(QStringLiteral("joão"), QStringLiteral("Pão de açúcar"))
                .status,
            SlotOpening::Status::DamagedSlot)
            << c.name;
        EXPECT_TRUE(
            reading.file.openChurchKey(QStringLiteral("maria"), QStringLiteral("senha-da-maria"))
                .opened())
            << c.name;
    }
}

TEST_F(SlotFileStore, AFailedWriteLeavesTheOldFileWhole) {
    ChurchSlots church;
    ASSERT_EQ(writeSlotFile(path_, church.file), QString());
    const QByteArray before = storedBytes();
    ASSERT_EQ(church.file.setUserSlot(QStringLiteral("maria"), QStringLiteral("nova senha boa"),
                                      church.key, SlotCostForTests::low()),
              QString());
    {
        // While WriteProtection is in scope, the write must fail with a message naming the path.
        testing::WriteProtection readOnly(folder_.path());
        EXPECT_EQ(writeSlotFile(path_, church.file),
                  QStringLiteral("Não foi possível gravar o arquivo das chaves dos usuários em %1.")
                      .arg(path_));
    }
    // After the failed write, the file on disk still holds maria's old password, even though the
    // file in memory has the new one.
    EXPECT_EQ(storedBytes(), before);
    EXPECT_TRUE(readSlotFile(path_)
                    .file.openChurchKey(QStringLiteral("maria"), QStringLiteral("senha-da-maria"))
                    .opened());
}

// A password changed again and again in a child process killed at random moments: the file
// on disk always reads, and exactly one of the two passwords opens it.
TEST_F(SlotFileStore, AKillWhileAPasswordChangesLeavesExactlyOneLivePassword) {
    ChurchSlots church;
    const QString first = QStringLiteral("primeira senha");
    const QString second = QStringLiteral("segunda senha");
    ASSERT_EQ(church.file.setUserSlot(QStringLiteral("maria"), first, church.key,
                                      SlotCostForTests::low()),
              QString());
    ASSERT_EQ(writeSlotFile(path_, church.file), QString());

    for (int kill = 0; kill < 30; ++kill) {
        // Each child starts from the parent's file, whose slot holds the first password.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child loops until it is killed. Round 0 writes the second password, and then the two
        // passwords alternate.
        if (child == 0) {
            for (int round = 0;; ++round) {
                church.file.setUserSlot(QStringLiteral("maria"), round % 2 ? first : second,
                                        church.key, SlotCostForTests::low());
                writeSlotFile(path_, church.file);
            }
        }
        // Waits between 200 and just under 20000 microseconds, so the kill lands at varied points
        // inside setUserSlot and writeSlotFile.
        std::this_thread::sleep_for(
            std::chrono::microseconds(QRandomGenerator::global()->bounded(200, 20000)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The file is read only after waitpid confirms the child is gone, so no write can still be
        // in progress.
        const SlotFileReading reading = readSlotFile(path_);
        ASSERT_EQ(reading.condition, Condition::Read) << "kill " << kill;
        const bool firstOpens = reading.file.openChurchKey(QStringLiteral("maria"), first).opened();
        const bool secondOpens =
            reading.file.openChurchKey(QStringLiteral("maria"), second).opened();
        // Two bools that differ mean exactly one of the two passwords opens.
        EXPECT_NE(firstOpens, secondOpens) << "kill " << kill;
        EXPECT_TRUE(
            reading.file.openChurchKey(QStringLiteral("joão"), QStringLiteral("Pão de açúcar"))
                .opened());
    }
}

}  // namespace
}  // namespace velorina
