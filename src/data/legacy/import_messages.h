#pragma once

#include <QString>

#include <vector>

namespace velorina {

struct JetLink;

// What the user reads when an older Access file cannot be imported. Every message that
// stops an import ends by saying that nothing was imported.
QString unreadableFileMessage(const QString& path);
QString notAccessMessage();
QString accessJet3Message();
QString accessAccdbMessage();
QString linkedTablesMessage(const std::vector<JetLink>& links);
QString noTablesMessage();
QString cutShortMessage();
QString damagedCatalogMessage();
QString stoppedReadingMessage();
QString readerNotStartedMessage(const QString& program);
QString unreadableTableMessage(const QString& table);
QString incompleteTableMessage(const QString& table, qint64 read, qint64 expected);
QString tableNotWrittenMessage(const QString& table, const QString& detail);
QString databaseNotWrittenMessage(const QString& path, const QString& detail);

// "1 registro", "20 registros".
QString rowCountText(qint64 rows);

}  // namespace velorina
