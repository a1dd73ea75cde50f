#include "app/start_condition_text.h"

#include <QDir>

namespace velorina {

QString startConditionText(DatabaseCondition condition, const QString& path) {
    const QString file = u'"' + QDir::toNativeSeparators(path) + u'"';
    switch (condition) {
        case DatabaseCondition::InUse:
            return QStringLiteral(
                       "O banco de dados %1 está em uso por outra estação ou outro "
                       "programa e não pôde ser lido. Feche o Velorina na outra "
                       "estação, ou espere que ela termine, e tente de novo.")
                .arg(file);
        case DatabaseCondition::Unreadable:
            return QStringLiteral(
                       "O banco de dados %1 não pôde ser lido: o sistema não permite "
                       "a leitura do arquivo ou o disco apresentou um erro.")
                .arg(file);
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
        case DatabaseCondition::Sound:
        case DatabaseCondition::Missing:
            break;
    }
    return QString();
}

}  // namespace velorina
