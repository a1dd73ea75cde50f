// The church's e-mail account as the database keeps it: the password sealed under the
// church key (never in clear, never in velorina.ini), refused on a database without one,
// and told as unreadable once the key is another.
#include "communication/smtp_settings.h"

#include "data/connection.h"
#include "data/data_store.h"
#include "data/database_export.h"
#include "data/sqlite_connection.h"
#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "keys/sealed_secret.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

SmtpSettings accountWith(const QString& password) {
    SmtpSettings s;
    s.server = QStringLiteral("smtp.exemplo.com.br");
    s.port = 465;
    s.security = SmtpSecurity::Tls;
    s.user = QStringLiteral("secretaria");
    s.password = SecretBytes::fromUtf8(password);
    s.senderName = QStringLiteral("Secretaria da Igreja");
    s.senderAddress = QStringLiteral("secretaria@exemplo.com.br");
    return s;
}

// Every byte of every file in the folder, to look for a secret in any of them.
QByteArray everyFile(const QString& folder) {
    QByteArray all;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            all += file.readAll();
        }
    }
    return all;
}

TEST(SmtpSettings, ThePasswordIsKeptSealedUnderTheChurchKey) {
    if (testing::testsUseServer()) {
        GTEST_SKIP() << "the church key enciphers the file";
    }
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    const ChurchKey key = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    const QString database = folder.databasePath();
    const QString keyed = database + QStringLiteral(".chave");
    ASSERT_TRUE(exportDatabaseFile(database, folder.fileKey(), keyed, key.sqlcipherKeyText()).done);
    ASSERT_EQ(
        std::rename(QFile::encodeName(keyed).constData(), QFile::encodeName(database).constData()),
        0);
    folder.setFileKey(key.sqlcipherKeyText());

    {
        DataStore withoutKey{folder.path(), key.sqlcipherKeyText(), prompt};
        EXPECT_EQ(saveSmtpSettings(withoutKey, accountWith(QStringLiteral("x")), true),
                  QStringLiteral("A senha do e-mail só pode ser guardada num banco protegido "
                                 "pela chave da igreja."));
    }
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    store.useChurchKey(key);
    const QString password = QStringLiteral("Çéu-azul#2026");
    ASSERT_EQ(saveSmtpSettings(store, accountWith(password), true), QString());
    // Saved again without a new password: the sealed one stays.
    ASSERT_EQ(saveSmtpSettings(store, accountWith(QString()), false), QString());
    StoredSmtpSettings stored = readSmtpSettings(store);
    EXPECT_TRUE(stored.passwordStored);
    EXPECT_FALSE(stored.passwordUnreadable);
    EXPECT_EQ(QString::fromUtf8(stored.settings.password.view().toByteArray()), password);
    EXPECT_EQ(stored.settings.server, QStringLiteral("smtp.exemplo.com.br"));
    EXPECT_EQ(stored.settings.port, 465);
    EXPECT_EQ(stored.settings.security, SmtpSecurity::Tls);

    // In the rows as the engine reads them, and in any file beside the database.
    std::unique_ptr<Connection> db = folder.openDatabase(key.sqlcipherKeyText());
    Statement rows = db->prepare(QStringLiteral("SELECT Campo || '=' || Valor FROM TBComunicacao"));
    rows.bind({});
    QString all;
    while (rows.step()) {
        all += rows.value(0).toString() + u'\n';
    }
    EXPECT_TRUE(all.contains(QStringLiteral("SmtpUsuario=secretaria"))) << all.toStdString();
    EXPECT_FALSE(all.contains(password));
    store.releaseFile();
    EXPECT_FALSE(everyFile(folder.path()).contains(password.toUtf8()));

    // Sealed under a key since replaced, the password opens no more: it must be typed again.
    const ChurchKey formerKey = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    db->execute(
        QStringLiteral("UPDATE TBComunicacao SET Valor = ? WHERE Campo = 'SmtpSenhaSelada'"),
        {QString::fromLatin1(
            sealUnderChurchKey(formerKey, SecretBytes::fromUtf8(password)).toBase64())});
    db.reset();
    stored = readSmtpSettings(store);
    EXPECT_TRUE(stored.passwordStored);
    EXPECT_TRUE(stored.passwordUnreadable);
    EXPECT_TRUE(stored.settings.password.empty());
}

}  // namespace
}  // namespace velorina
