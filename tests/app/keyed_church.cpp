/*
 * Writes a church, its users and one awaiting user into the default-keyed database, then runs the
 * first-login move to a church key and hands back the recovery code. secretForms turns that code
 * into the texts its key and code can appear as.
 */
#include "keyed_church.h"

#include "app/older_file_move.h"
#include "app/password_hash.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "keys/church_key.h"
#include "support/scripted_prompt.h"
#include "support/slot_cost_for_tests.h"

#include <stdexcept>

namespace velorina::testing {

RecoveryCode keyedChurch(const QString& programFolder) {
    ScriptedPrompt prompt;
    DataStore store(programFolder, DataStore::defaultPassword(), prompt);
    QList<NewPassword> passwords;
    QStringList users;
    {
        // The scope closes this connection before moveToChurchKey works on the same file.
        SqliteConnection file(store.databasePath(), DataStore::defaultPassword());
        file.execute(QStringLiteral("INSERT INTO TbIgrejas (Igreja) VALUES (?1)"),
                     {QString::fromUtf8(kChurchName)});
        for (const ChurchUser& user : kChurchUsers) {
            passwords.append({QString::fromUtf8(user.name), QString::fromUtf8(user.password)});
            users << passwords.last().userName;
            file.execute(QStringLiteral("INSERT INTO TBSenha (Usuario, senha) VALUES (?1, ?2)"),
                         {passwords.last().userName, passwords.last().password});
        }
        // The awaiting user joins users but not passwords, so the move gives it no slot; its row
        // holds only a hash.
        users << QString::fromUtf8(kAwaitingUser);
        file.execute(QStringLiteral("INSERT INTO TBSenha (Usuario, senha) VALUES (?1, ?2)"),
                     {users.last(), hashPassword(QStringLiteral("protegida"))});
    }
    // Set before the move, so the slots it writes use the low cost.
    store.setSlotCost(SlotCostForTests::low());
    OlderFileMove move = moveToChurchKey(store, QString::fromUtf8(kChurchName), passwords, users);
    if (!move.done) {
        throw std::runtime_error(move.message.toStdString());
    }
    return std::move(*move.code);
}

QStringList secretForms(const RecoveryCode& code) {
    const ChurchKey key = ChurchKey::fromRecoveryCode(code);
    QString keyText = key.sqlcipherKeyText();  // x'<hex>'
    // Drops the leading "x'" and the closing quote: "x'ab'" has size 5, so mid(2, 2) gives "ab".
    const QString hex = keyText.mid(2, keyText.size() - 3);
    wipeText(keyText);
    const SecretBytes shown = code.text();
    const QString withDashes =
        QString::fromLatin1(shown.chars(), static_cast<qsizetype>(shown.size()));
    // These are the code's characters without dashes, unlike text() above.
    const SecretBytes& characters = code.characters();
    return {hex.toLower(), hex.toUpper(), withDashes,
            QString::fromLatin1(characters.chars(), static_cast<qsizetype>(characters.size()))};
}

}  // namespace velorina::testing
