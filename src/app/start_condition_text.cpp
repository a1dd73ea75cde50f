/*
 * Turns a database condition found at start into the message shown to the user, naming the file in
 * quotes with the platform's separators. InUse says nothing was changed and invites a retry, and
 * OtherKey points to the recovery code on the sheet. Sound and Missing give an empty string, so
 * callers get text only for conditions that stop the start.
 */
#include "app/start_condition_text.h"

#include "data/engine_condition.h"

#include <QDir>

namespace velorina {

QString startConditionText(DatabaseCondition condition, const QString& path) {
    // For C:/Igreja/dados.db this gives "C:\Igreja\dados.db" on Windows, quotes included.
    const QString file = u'"' + QDir::toNativeSeparators(path) + u'"';
    switch (condition) {
        // At the start the file is named, as the user is asked whether to try again or leave.
        case DatabaseCondition::InUse:
            return QStringLiteral(
                       "O banco de dados %1 está em uso por outra estação. Nada foi "
                       "alterado. Aguarde alguns instantes e tente novamente.")
                .arg(file);
        // The same words as when a unit of work meets this condition of the engine.
        case DatabaseCondition::Unreadable:
            // This case passes the raw path, not the quoted name, and takes its words from
            // engineConditionMessage.
            return engineConditionMessage(EngineCondition::CannotOpen, path);
        case DatabaseCondition::Empty:
            return QStringLiteral(
                       "O arquivo %1 está vazio (0 bytes) e não é um banco de dados "
                       "do Velorina.")
                .arg(file);
        case DatabaseCondition::NotDatabase:
            return QStringLiteral(
                       "O arquivo %1 não é um banco de dados do Velorina (é pequeno "
                       "demais ou é de outro programa).")
                .arg(file);
        case DatabaseCondition::Damaged:
            return QStringLiteral(
                       "O banco de dados %1 está danificado e não pode ser aberto "
                       "(ou foi gravado com outra senha do banco).")
                .arg(file);
        case DatabaseCondition::OtherKey:
            return QStringLiteral(
                       "O banco de dados %1 está cifrado com outra chave: ele não abre com a "
                       "chave deste computador. Use o código de recuperação da folha de "
                       "recuperação que abre esse arquivo.")
                .arg(file);
        // Neither of these has a message here; leaving the switch returns the empty string.
        case DatabaseCondition::Sound:
        case DatabaseCondition::Missing:
            break;
    }
    return QString();
}

}  // namespace velorina
