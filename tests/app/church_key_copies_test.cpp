// Copies under the church's key: a copy to a folder opens with none of the keys and
// passwords an outsider might try, only with the recovery code; restored with the code on a
// new computer it comes back whole and gets a slot file; a copy under another key is told
// from a damaged one; the copies in BKP/ keep the slot file beside them.
#include "app/church_key_recovery.h"
#include "app/database_backup.h"
#include "app/database_copies.h"
#include "app/older_file_move.h"
#include "data/data_store.h"
#include "data/database_export.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "keys/secret_bytes.h"
#include "keys/slot_file_store.h"
#include "support/scripted_prompt.h"
#include "support/slot_cost_for_tests.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

const QString kChurch = QStringLiteral("IGREJA PRESBITERIANA CENTRAL");
const QString kIniKey = QStringLiteral("chave-do-velorina-ini");

QString codeText(const RecoveryCode& code) {
    const SecretBytes text = code.text();
    return QString::fromLatin1(text.chars(), static_cast<qsizetype>(text.size()));
}

// Every table of the file and every row of each, in rowid order, as text.
QStringList everyRow(const QString& path, const QString& key) {
    SqliteConnection file(path, key);
    Statement tables = file.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name"));
    tables.bind({});
    QStringList names;
    while (tables.step()) {
        names << tables.value(0).toString();
    }
    QStringList rows;
    for (const QString& table : names) {
        Statement all = file.prepare(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        all.bind({});
        while (all.step()) {
            QStringList cells{table};
            for (int i = 0; i < all.columnCount(); ++i) {
                const QVariant value = all.value(i);
                cells << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
            rows << cells.join(u'|');
        }
    }
    return rows;
}

bool opensWith(const QString& path, const QString& key) {
    try {
        SqliteConnection file(path, key);
        Statement members = file.prepare(QStringLiteral("SELECT count(*) FROM TBMembros"));
        members.bind({});
        return members.step();
    } catch (const DbError&) {
        return false;
    }
}

// Debian's stock sqlcipher shell, given the key as a person would type it.
struct ShellReading {
    bool ran = false;
    QString output;
};
ShellReading readWithShell(const QString& path, const QString& pragmaKey) {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(shell, {path});
    process.write((QStringLiteral("PRAGMA key = ") + pragmaKey +
                   QStringLiteral(";\nSELECT Membro FROM TBMembros;\n"))
                      .toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {true,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

// A church whose file moved to its own key at the first login, with two users and two
// members, and a velorina.ini that names the key the file had before.
class ChurchCopies : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::testsUseServer()) {
            GTEST_SKIP() << "copies of a database file";
        }
        const auto file = folder.openDatabase();
        file->execute(QStringLiteral("INSERT INTO TbIgrejas (Igreja) VALUES ('%1')").arg(kChurch));
        file->execute(
            QStringLiteral("INSERT INTO TBSenha (Usuario, senha) VALUES ('ana', 'segredo1'), "
                           "('bia', 'outrasenha')"));
        file->execute(
            QStringLiteral("INSERT INTO TBMembros (Codigo, Membro, Professo, Pai, Celular) VALUES "
                           "(1, 'MARIA DA SILVA', 'SIM', 'JOÃO DA SILVA', '3333-4444'), "
                           "(2, 'JOSÉ LIMA', 'NÃO', NULL, '')"));
        store.setSlotCost(SlotCostForTests::lowAnyPassword());
        OlderFileMove move =
            moveToChurchKey(store, kChurch,
                            {{QStringLiteral("ana"), QStringLiteral("segredo1")},
                             {QStringLiteral("bia"), QStringLiteral("outrasenha")}},
                            {QStringLiteral("ana"), QStringLiteral("bia")});
        ASSERT_TRUE(move.done) << move.message.toStdString();
        code = std::move(move.code);
        QFile ini(folder.filePath(QStringLiteral("velorina.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[banco]\nsenha=%1\n").arg(kIniKey).toUtf8());
    }

    QString copyToPen() {
        const QString pen = folder.filePath(QStringLiteral("PEN"));
        QDir().mkpath(pen);
        const CopyOutcome made = copyDatabaseTo(store, pen, kChurch, QDate(2026, 12, 13));
        EXPECT_TRUE(made.done) << made.message.toStdString();
        return made.path;
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    std::optional<RecoveryCode> code;
};

// The exit backup and the dated copy are plain copies of the same file: none of them opens
// with a key or password an outsider might try either.
TEST_F(ChurchCopies, CopyToAFolderOpensWithNoPublishedKeyNorPasswordOnlyWithTheCode) {
    const QString pen = copyToPen();
    EXPECT_FALSE(QFileInfo::exists(copySlotFilePath(pen))) << "a copy outside carries no slots";
    ASSERT_EQ(makeExitBackup(store, QDate(2026, 12, 13)).message, QString());
    const QString tried[] = {QStringLiteral("580913"), kIniKey, QStringLiteral("segredo1"),
                             QStringLiteral("outrasenha"), QString()};
    for (const QString& key : tried) {
        EXPECT_FALSE(opensWith(backupPath(folder.path()), key)) << key.toStdString();
        EXPECT_FALSE(opensWith(datedBackupPath(folder.path(), QDate(2026, 12, 13)), key))
            << key.toStdString();
    }
    const QString copy = pen;
    for (const QString& key : tried) {
        EXPECT_FALSE(opensWith(copy, key)) << key.toStdString();
        const ShellReading shell = readWithShell(copy, u'\'' + key + u'\'');
        if (shell.ran) {
            EXPECT_FALSE(shell.output.contains(QStringLiteral("MARIA"))) << key.toStdString();
            EXPECT_TRUE(
                shell.output.contains(QStringLiteral("not a database"), Qt::CaseInsensitive))
                << shell.output.toStdString();
        }
    }
    // The same shell given the church key does read it: the refusals above are the key's.
    const QString keyText = ChurchKey::fromRecoveryCode(*code).sqlcipherKeyText();
    EXPECT_TRUE(opensWith(copy, keyText));
    const ShellReading withKey = readWithShell(copy, u'"' + keyText + u'"');
    if (withKey.ran) {
        EXPECT_TRUE(withKey.output.contains(QStringLiteral("MARIA DA SILVA")))
            << withKey.output.toStdString();
    }
}

// A new computer: the program's fresh file, no slot file. The copy comes back with every
// table and value, under the code's key, with a slot for the user who typed the code; the
// copy's other user waits for a new password.
TEST_F(ChurchCopies, RestoredWithTheCodeOnANewComputerEveryRowComesBack) {
    const QString copy = copyToPen();
    const QString keyText = ChurchKey::fromRecoveryCode(*code).sqlcipherKeyText();
    const QStringList before = everyRow(copy, keyText);
    ASSERT_GT(before.size(), 4);

    TemporaryProgramFolder newComputer;
    DataStore fresh(newComputer.path(), DataStore::defaultPassword(), prompt);
    fresh.setSlotCost(SlotCostForTests::low());

    const RecoveryCode otherCode = RecoveryCode::generate();
    const CodeUse wrong = restoreCopyWithCode(
        fresh, copy, otherCode, {QStringLiteral("ana"), QStringLiteral("nova-senha")});
    EXPECT_FALSE(wrong.done);
    EXPECT_TRUE(
        wrong.message.startsWith(QStringLiteral("O código de recuperação não abre esta "
                                                "cópia")))
        << wrong.message.toStdString();
    const CodeUse shortPassword =
        restoreCopyWithCode(fresh, copy, *code, {QStringLiteral("ana"), QStringLiteral("curta")});
    EXPECT_EQ(shortPassword.message,
              QStringLiteral("A senha precisa ter pelo menos 8 caracteres."));
    EXPECT_FALSE(QFileInfo::exists(slotFilePathFor(newComputer.databasePath())));

    const CodeUse restored = restoreCopyWithCode(
        fresh, copy, *code, {QStringLiteral("ana"), QStringLiteral("nova-senha")});
    ASSERT_TRUE(restored.done) << restored.message.toStdString();
    ASSERT_NE(fresh.churchKey(), nullptr);
    EXPECT_EQ(fresh.password(), keyText);
    QStringList after = everyRow(newComputer.databasePath(), keyText);
    // Only ana's password hash changed: she set a new password.
    const auto withoutPasswords = [](QStringList rows) {
        rows.removeIf([](const QString& row) { return row.startsWith(u"TBSenha|"); });
        return rows;
    };
    EXPECT_EQ(withoutPasswords(after), withoutPasswords(before));

    const SlotFileReading keySlots = readSlotFile(slotFilePathFor(newComputer.databasePath()));
    ASSERT_TRUE(keySlots.read());
    EXPECT_EQ(keySlots.file.churchName(), kChurch);
    EXPECT_EQ(keySlots.file.userNames(), QStringList{QStringLiteral("ana")});
    EXPECT_EQ(keySlots.file.awaitingUsers(), QStringList{QStringLiteral("bia")});
    EXPECT_TRUE(
        keySlots.file.openChurchKey(QStringLiteral("ana"), QStringLiteral("nova-senha")).opened());
}

// On the station, a copy under a key of before a change is written afresh under the
// station's key as it is restored: the station's slots open it afterwards.
TEST_F(ChurchCopies, CopyUnderAnOlderKeyIsRestoredUnderTheStationsKey) {
    const RecoveryCode olderCode = RecoveryCode::generate();
    const QString olderKey = ChurchKey::fromRecoveryCode(olderCode).sqlcipherKeyText();
    const QString older = folder.filePath(QStringLiteral("PEN/antiga.mdb"));
    QDir().mkpath(folder.filePath(QStringLiteral("PEN")));
    ASSERT_TRUE(exportDatabaseFile(folder.databasePath(), store.password(), older, olderKey).done);
    const QStringList before = everyRow(older, olderKey);

    const CodeUse restored = restoreCopyWithCode(store, older, olderCode);
    ASSERT_TRUE(restored.done) << restored.message.toStdString();
    EXPECT_EQ(everyRow(folder.databasePath(), store.password()), before);
    EXPECT_FALSE(opensWith(folder.databasePath(), olderKey));
    const SlotFileReading keySlots = readSlotFile(slotFilePathFor(folder.databasePath()));
    ASSERT_TRUE(keySlots.read());
    const SlotOpening opening =
        keySlots.file.openChurchKey(QStringLiteral("ana"), QStringLiteral("segredo1"));
    ASSERT_TRUE(opening.opened());
    EXPECT_TRUE(opensWith(folder.databasePath(), opening.key->sqlcipherKeyText()));
}

// The list of copies names a copy under another key as such, never as damaged: by the id
// kept beside it in BKP/, or by the id in the list of copies. A copy nobody knows that does
// not open is damaged, and one cut short stays damaged whatever id it carries.
TEST_F(ChurchCopies, CopyUnderAnotherKeyIsNeverCalledDamaged) {
    const QString pen = copyToPen();
    ASSERT_EQ(makeExitBackup(store, QDate(2026, 12, 13)).message, QString());
    const QString bkp = backupPath(folder.path());
    EXPECT_TRUE(QFileInfo::exists(copySlotFilePath(bkp)));
    EXPECT_TRUE(
        QFileInfo::exists(copySlotFilePath(datedBackupPath(folder.path(), QDate(2026, 12, 13)))));
    EXPECT_EQ(copyKeyId(folder.path(), pen), store.churchKey()->id());
    EXPECT_EQ(copyKeyId(folder.path(), bkp), store.churchKey()->id());

    // The station's key changes (a new code); the copies keep the older one.
    const ChurchKey newKey = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    const QString newKeyText = newKey.sqlcipherKeyText();
    const QString moved = folder.filePath(QStringLiteral("nova.mdb"));
    ASSERT_TRUE(
        exportDatabaseFile(folder.databasePath(), store.password(), moved, newKeyText).done);
    ASSERT_TRUE(renameOver(moved, folder.databasePath()));
    store.useChurchKey(newKey);
    const QString unknown = folder.filePath(QStringLiteral("PEN/desconhecida.mdb"));
    ASSERT_TRUE(QFile::copy(pen, unknown));
    const QString cut = folder.filePath(QStringLiteral("BKP/BDAROLVASTRA-2026-12-12.mdb"));
    ASSERT_TRUE(QFile::copy(bkp, cut));
    ASSERT_TRUE(QFile::resize(cut, 5000));
    ASSERT_TRUE(QFile::copy(copySlotFilePath(bkp), copySlotFilePath(cut)));

    struct Case {
        QString path;
        DatabaseCondition condition;
    };
    const Case cases[] = {
        {pen, DatabaseCondition::OtherKey},
        {bkp, DatabaseCondition::OtherKey},
        {unknown, DatabaseCondition::Damaged},
        {cut, DatabaseCondition::Damaged},
        {folder.databasePath(), DatabaseCondition::Sound},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(inspectCopy(store, each.path, 0, false).condition, each.condition)
            << each.path.toStdString();
    }
    int listedOtherKey = 0;
    for (const KnownCopy& known : knownCopies(store)) {
        listedOtherKey += known.inspection.condition == DatabaseCondition::OtherKey ? 1 : 0;
        if (known.path != cut) {
            EXPECT_NE(known.inspection.condition, DatabaseCondition::Damaged)
                << known.path.toStdString();
        }
    }
    EXPECT_GE(listedOtherKey, 2);
    const CopyOutcome refused = restoreDatabaseFrom(store, pen);
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("está cifrado com outra chave")))
        << refused.message.toStdString();
}

// A slot file lost: the start sees a file no older key opens, and the code alone makes a new
// slot file for the user who typed it. A wrong code writes nothing.
TEST_F(ChurchCopies, LostSlotFileIsRebuiltFromTheCode) {
    const QString slotPath = slotFilePathFor(folder.databasePath());
    ASSERT_TRUE(QFile::remove(slotPath));
    EXPECT_TRUE(slotFileLost(folder.databasePath(), folder.path()));

    DataStore station(folder.path(), DataStore::defaultPassword(), prompt);
    station.setSlotCost(SlotCostForTests::low());
    const CodeUse wrong = rebuildSlotsWithCode(
        station, RecoveryCode::generate(), {QStringLiteral("bia"), QStringLiteral("nova-senha")});
    EXPECT_FALSE(wrong.done);
    EXPECT_FALSE(QFileInfo::exists(slotPath));

    const CodeUse rebuilt =
        rebuildSlotsWithCode(station, *code, {QStringLiteral("bia"), QStringLiteral("nova-senha")});
    ASSERT_TRUE(rebuilt.done) << rebuilt.message.toStdString();
    EXPECT_FALSE(slotFileLost(folder.databasePath(), folder.path()));
    const SlotFileReading keySlots = readSlotFile(slotPath);
    ASSERT_TRUE(keySlots.read());
    EXPECT_EQ(keySlots.file.churchName(), kChurch);
    EXPECT_EQ(keySlots.file.awaitingUsers(), QStringList{QStringLiteral("ana")});
    EXPECT_TRUE(
        keySlots.file.openChurchKey(QStringLiteral("bia"), QStringLiteral("nova-senha")).opened());
}

// The code kept sealed in the file comes back only for a user who retyped the password.
TEST_F(ChurchCopies, KeptCodeNeedsTheUsersPassword) {
    QString refusal;
    EXPECT_FALSE(keptRecoveryCode(store, QStringLiteral("ana"), u"outrasenha", &refusal));
    EXPECT_EQ(refusal, QStringLiteral("Senha incorreta."));
    EXPECT_FALSE(keptRecoveryCode(store, QStringLiteral("ninguem"), u"segredo1", &refusal));
    const std::optional<RecoveryCode> kept =
        keptRecoveryCode(store, QStringLiteral("ana"), u"segredo1", &refusal);
    ASSERT_TRUE(kept.has_value()) << refusal.toStdString();
    EXPECT_EQ(codeText(*kept), codeText(*code));
}

}  // namespace
}  // namespace velorina
