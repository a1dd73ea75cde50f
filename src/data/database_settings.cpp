/*
 * Reads the [banco] group of velorina.ini into the file's password, the choice between the
 * database file and a PostgreSQL server, or the server the lines name. Each public function builds
 * its own BancoGroup, so every call reads the file again. readServer fills the server's fields and
 * keeps only the first problem it meets. A file that is missing or will not open leaves the group
 * empty: the database file, its shipped password, page cipher on.
 */
#include "data/database_settings.h"

#include "data/data_store.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace velorina {
namespace {

// The keys of the [banco] group of velorina.ini, names in lower case. Read line by line
// rather than as a Qt settings file, so that a comma in a password stays a comma, and a
// note after the value (" ; ...") is not part of it.
class BancoGroup {
  public:
    explicit BancoGroup(const QString& programFolder) {
        QFile file(QDir(programFolder).filePath(QStringLiteral("velorina.ini")));
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        // Only a semicolon after whitespace starts a note: "senha=ab;c" keeps "ab;c", while
        // "senha=abc ; velha" gives "abc".
        static const QRegularExpression note(QStringLiteral("\\s+;.*$"));
        bool inGroup = false;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(u'[')) {
                // Any section header ends the group; only [banco], in any case, starts it.
                inGroup = line.compare(u"[banco]", Qt::CaseInsensitive) == 0;
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            // equals <= 0 skips lines with no '=' and lines that begin with one; the value is
            // split at the first '=', so later ones stay in it.
            if (!inGroup || equals <= 0 || line.startsWith(u';') || line.startsWith(u'#')) {
                continue;
            }
            QString value = line.mid(equals + 1);
            value.remove(note);
            // A key written twice keeps its last value.
            values_.insert(line.left(equals).trimmed().toLower(), value.trimmed());
        }
    }
    QString value(const char* key, const QString& otherwise = QString()) const {
        return values_.value(QLatin1String(key), otherwise);
    }
    bool has(const char* key) const { return values_.contains(QLatin1String(key)); }

  private:
    QHash<QString, QString> values_;
};

QString settingsProblem(const QString& what) {
    return QStringLiteral(
               "A configuração do banco de dados em velorina.ini não pode ser usada: "
               "%1 Corrija a seção [banco] (tipo=postgresql, servidor, porta, nome, "
               "usuario, senha, ssl) ou apague a linha tipo para usar o arquivo.")
        .arg(what);
}

// Reads the server's lines of the [banco] group into choice, with what is wrong with them.
void readServer(const BancoGroup& banco, DatabaseChoice& choice) {
    choice.onServer = true;
    ServerSettings& server = choice.server;
    server.host = banco.value("servidor");
    server.name = banco.value("nome");
    server.user = banco.value("usuario");
    server.password = banco.value("senha");
    // The defaults hold only for an absent key: "porta=" with nothing after it fails toInt and
    // becomes a problem.
    const QString port = banco.value("porta", QStringLiteral("5432"));
    const QString ssl = banco.value("ssl", QStringLiteral("sim"));
    bool portIsNumber = false;
    server.port = port.toInt(&portIsNumber);
    // The checks run in this order and stop at the first failure, so ssl is read only when the
    // other lines pass; port keeps toInt's 0 when the text is not a number.
    if (server.host.isEmpty()) {
        choice.problem = settingsProblem(QStringLiteral("falta o servidor (servidor=)."));
    } else if (server.name.isEmpty()) {
        choice.problem = settingsProblem(QStringLiteral("falta o nome do banco (nome=)."));
    } else if (server.user.isEmpty()) {
        choice.problem = settingsProblem(QStringLiteral("falta o usuário (usuario=)."));
    } else if (!portIsNumber || server.port < 1 || server.port > 65535) {
        choice.problem = settingsProblem(
            QStringLiteral("a porta \"%1\" não é um número de 1 a 65535.").arg(port));
    } else if (ssl.compare(u"sim", Qt::CaseInsensitive) == 0) {
        server.ssl = true;
    } else if (ssl.compare(u"nao", Qt::CaseInsensitive) == 0 ||
               ssl.compare(u"não", Qt::CaseInsensitive) == 0) {
        server.ssl = false;
    } else {
        choice.problem =
            settingsProblem(QStringLiteral("ssl deve ser sim ou nao, não \"%1\".").arg(ssl));
    }
}

}  // namespace

QString configuredDatabasePassword(const QString& programFolder) {
    const BancoGroup banco(programFolder);
    // Once a server is named, "senha" is the server's password; the files (the database
    // file, the backups and copies made from the server) keep their own key, "chave".
    const bool serverNamed = banco.has("servidor") ||
                             banco.value("tipo").compare(u"postgresql", Qt::CaseInsensitive) == 0;
    // With servidor=db and senha=x but no chave, the file gets the shipped password, not x.
    const char* key = serverNamed ? "chave" : "senha";
    return banco.has(key) ? banco.value(key) : DataStore::defaultPassword();
}

QString ServerSettings::label() const {
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(name);
}

DatabaseChoice configuredDatabase(const QString& programFolder) {
    const BancoGroup banco(programFolder);
    DatabaseChoice choice;
    const QString pageCipher = banco.value("cifra_de_paginas");
    // Read before tipo, so it is set whatever tipo says; only nao or não turns it off.
    choice.pageCipher = pageCipher.compare(u"nao", Qt::CaseInsensitive) != 0 &&
                        pageCipher.compare(u"não", Qt::CaseInsensitive) != 0;
    const QString kind = banco.value("tipo");
    // tipo=arquivo chooses the file even when servidor= is written.
    if (kind.isEmpty() || kind.compare(u"arquivo", Qt::CaseInsensitive) == 0) {
        return choice;
    }
    if (kind.compare(u"postgresql", Qt::CaseInsensitive) != 0) {
        choice.problem = settingsProblem(
            QStringLiteral("o tipo \"%1\" não é conhecido (use postgresql ou arquivo).").arg(kind));
        return choice;
    }
    readServer(banco, choice);
    return choice;
}

DatabaseChoice namedServer(const QString& programFolder) {
    const BancoGroup banco(programFolder);
    DatabaseChoice choice;
    // Unlike configuredDatabase, a servidor line alone is enough, so the server can be checked
    // while tipo still names the file.
    if (banco.value("tipo").compare(u"postgresql", Qt::CaseInsensitive) != 0 &&
        !banco.has("servidor")) {
        return choice;
    }
    readServer(banco, choice);
    return choice;
}

}  // namespace velorina
