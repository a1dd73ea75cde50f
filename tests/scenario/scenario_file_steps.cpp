// Scenario steps about the database file itself: damaging it, copying it, holding it from
// another connection, and messages whose text holds a path or a time.
//
//   cutfile "PATH" N               cuts the file (in the program folder) to N bytes
//   copyfile "FROM" "TO"           copies a file of the program folder
//   hold "PATH"                    another connection takes the file's exclusive lock
//   release                        that connection lets it go
//   openelsewhere                  another copy of the program has the file open (holds
//                                  the station lock beside it)
//   closeelsewhere                 that copy ends
//   expect sounddb "PATH"         the file opens with the key and passes the page check
//   expect messagelike "REGEX" [icon ICON]   (a backslash of the pattern is written twice)
//                                  the oldest message not yet checked matches the whole
//                                  pattern; {program} in it stands for the program folder
//   keep NAME "REGEX"              as messagelike, and keeps what the pattern's first group
//                                  matched: {kept:NAME} in later steps stands for it (a
//                                  recovery code shown once, a copy's dated name)
//   newcomputer                    ends the program and leaves the program folder as on a
//                                  computer where it was just installed: a fresh database,
//                                  no slot file, no copies in BKP/ nor list of copies; the
//                                  other folders (a pen drive) stay
#include "scenario_runner.h"

#include "data/data_store.h"
#include "data/database_check.h"
#include "data/db_error.h"
#include "data/fresh_schema.h"
#include "data/sqlite_connection.h"
#include "data/station_lock.h"
#include "ui/program_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace velorina::testing {
namespace {

QString shown(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + escaped + u'"';
}

}  // namespace

QRegularExpressionMatch ScenarioRunner::takeMessageLike(const QString& regex) {
    if (prompt_.pending().empty()) {
        fail(QStringLiteral("expected a message like %1, but none came").arg(shown(regex)));
    }
    const ShownMessage message = prompt_.takeOldest();
    QString pattern = regex;
    pattern.replace(QStringLiteral("{program}"),
                    QRegularExpression::escape(QDir::toNativeSeparators(folder_.path())));
    const QRegularExpression expected(QRegularExpression::anchoredPattern(pattern),
                                      QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch match = expected.match(message.text);
    if (!match.hasMatch()) {
        fail(QStringLiteral("message %1 does not match %2").arg(shown(message.text), shown(regex)));
    }
    return match;
}

void ScenarioRunner::addFileSteps() {
    handlers_[QStringLiteral("cutfile")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("cutfile \"PATH\" N"));
        if (!QFile::resize(programPath(args.at(0)), args.at(1).toLongLong())) {
            fail(QStringLiteral("cannot cut ") + args.at(0));
        }
    };
    handlers_[QStringLiteral("copyfile")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("copyfile \"FROM\" \"TO\""));
        const QString to = programPath(args.at(1));
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        if (!QFile::copy(programPath(args.at(0)), to)) {
            fail(QStringLiteral("cannot copy %1 to %2").arg(args.at(0), args.at(1)));
        }
    };
    handlers_[QStringLiteral("hold")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("hold \"PATH\""));
        try {
            holder_ =
                std::make_unique<SqliteConnection>(programPath(args.at(0)), folder_.fileKey());
            holder_->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } catch (const DbError& error) {
            fail(QStringLiteral("cannot hold the file: ") + error.description());
        }
    };
    handlers_[QStringLiteral("release")] = [this](const QStringList&) { holder_.reset(); };
    handlers_[QStringLiteral("openelsewhere")] = [this](const QStringList&) {
        otherCopy_ = std::make_unique<StationLock>(folder_.databasePath());
        if (!otherCopy_->holdShared()) {
            fail(QStringLiteral("another copy cannot hold the station lock"));
        }
    };
    handlers_[QStringLiteral("closeelsewhere")] = [this](const QStringList&) {
        otherCopy_.reset();
    };
    expectations_[QStringLiteral("sounddb")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("expect sounddb \"PATH\""));
        if (inspectDatabase(programPath(args.at(0)), folder_.fileKey(), 0, false).condition !=
            DatabaseCondition::Sound) {
            fail(args.at(0) + QStringLiteral(" is not a sound database"));
        }
    };
    handlers_[QStringLiteral("keep")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("keep NAME \"REGEX\""));
        kept_[args.at(0)] = takeMessageLike(args.at(1)).captured(1);
    };
    handlers_[QStringLiteral("newcomputer")] = [this](const QStringList&) {
        session_.reset();
        const QDir folder(folder_.path());
        for (const QString& name :
             folder.entryList({DataStore::databaseFileName() + u'*',
                               QStringLiteral("BDAROLVASTRA.chaves"), QStringLiteral("copias.lst")},
                              QDir::Files | QDir::Hidden)) {
            QFile::remove(folder.filePath(name));
        }
        QDir(folder.filePath(QStringLiteral("BKP"))).removeRecursively();
        QString reason;
        if (!createFreshDatabase(folder_.databasePath(), DataStore::defaultPassword(),
                                 QDate::currentDate(), &reason)) {
            fail(reason);
        }
        folder_.setFileKey(DataStore::defaultPassword());
    };
    expectations_[QStringLiteral("messagelike")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("expect messagelike \"REGEX\" [icon ICON]"));
        const ShownMessage message =
            prompt_.pending().empty() ? ShownMessage() : prompt_.pending().front();
        takeMessageLike(args.at(0));
        if (args.size() >= 3 && args.at(1) == u"icon" && describe(message.icon) != args.at(2)) {
            fail(QStringLiteral("message %1 has icon %2, expected %3")
                     .arg(shown(message.text), describe(message.icon), args.at(2)));
        }
    };
}

}  // namespace velorina::testing
