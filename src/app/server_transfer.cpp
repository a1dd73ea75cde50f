#include "app/server_transfer.h"

#include "data/connection.h"
#include "data/data_store.h"
#include "data/database_check.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace velorina {
namespace {

QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

}  // namespace

bool settingsChooseServer(const QString& programFolder) {
    const QSettings settings(QDir(programFolder).filePath(QStringLiteral("velorina.ini")),
                             QSettings::IniFormat);
    return settings.value(QStringLiteral("banco/tipo"))
               .toString()
               .trimmed()
               .compare(u"postgresql", Qt::CaseInsensitive) == 0;
}

QString serverSettingsHelp() {
    return QStringLiteral(
        "[banco]\n"
        "tipo=postgresql\n"
        "servidor=endereço do servidor\n"
        "porta=5432\n"
        "nome=nome do banco de dados\n"
        "usuario=usuário do banco de dados\n"
        "senha=senha desse usuário\n"
        "ssl=sim");
}

TransferOutcome sendFileToServer(DataStore& store, Connection& server) {
    TransferOutcome outcome;
    store.AbreDB();
    if (!store.isOpen()) {
        outcome.reason = QStringLiteral("o banco de dados deste computador não pôde ser aberto");
        return outcome;
    }
    try {
        if (store.connection().isServer()) {
            outcome.reason = QStringLiteral(
                "o Velorina já trabalha no servidor; o que se envia é o arquivo "
                "do banco de dados de um computador que ainda não usa o servidor");
        } else {
            outcome = copyEveryTable(store.fileConnection(), server);
        }
    } catch (...) {
        store.abandonUnitOfWork();
        throw;
    }
    // The file was only read: ending the unit keeps nothing and loses nothing.
    store.abandonUnitOfWork();
    return outcome;
}

CopyOutcome saveDatabaseFileFrom(Connection& from, const QString& target, const QString& password) {
    CopyOutcome outcome;
    const QString temporary = target + QStringLiteral(".gravando");
    const auto fail = [&](const QString& reason) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        outcome.message = QStringLiteral(
                              "O arquivo %1 não foi gravado: %2. Nenhum arquivo existente foi "
                              "alterado.")
                              .arg(quoted(target), reason);
        return outcome;
    };
    // A copy left unfinished by an earlier attempt is no one's.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    const TransferOutcome written = writeDatabaseFile(from, temporary, password);
    if (!written.done) {
        return fail(written.reason);
    }
    const DatabaseInspection checked = inspectDatabase(temporary, password, 0, true);
    if (checked.condition != DatabaseCondition::Sound) {
        return fail(QStringLiteral("o arquivo gravado não passou na verificação"));
    }
    if (!renameOver(temporary, target)) {
        return fail(QStringLiteral("a pasta não pode ser gravada"));
    }
    outcome.done = true;
    outcome.path = target;
    outcome.members = checked.members;
    outcome.when = QFileInfo(target).lastModified();
    return outcome;
}

}  // namespace velorina
