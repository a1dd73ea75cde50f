#include "reports/month_number_refresh.h"

#include "data/sqlite_connection.h"
#include "data/text_compare.h"

#include <QHash>

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace velorina {

int refreshMonthNumbers(Connection& connection, const QStringList& months) {
    std::vector<QString> patterns;
    patterns.reserve(static_cast<size_t>(months.size()));
    for (const QString& month : months) {
        patterns.push_back(likePrefixPattern(month));
    }
    const QChar escape(u'\\');

    // The number each stored month text asks for: a roll holds few distinct texts, so each
    // is matched against the months once, however many members carry it.
    QHash<QByteArray, int> numberOfText;
    const auto numberFor = [&](QByteArrayView utf8) {
        const auto known = numberOfText.constFind(
            QByteArray::fromRawData(utf8.data(), static_cast<qsizetype>(utf8.size())));
        if (known != numberOfText.constEnd()) {
            return *known;
        }
        const QString monthName = QString::fromUtf8(utf8);
        int wanted = 0;
        // The last month that matches wins, as twelve updates in calendar order would give.
        for (size_t month = 0; month < patterns.size(); ++month) {
            if (likeMatches(patterns[month], monthName, escape)) {
                wanted = static_cast<int>(month) + 1;
            }
        }
        numberOfText.insert(utf8.toByteArray(), wanted);
        return wanted;
    };

    // (rowid, the number the month name asks for) of each row that differs.
    std::vector<std::pair<qint64, int>> changes;
    Statement read =
        connection.prepare(QStringLiteral("SELECT rowid, Mes1, NumeroMes FROM TBMembros"));
    while (read.step()) {
        const QByteArrayView utf8 = read.columnText(1);
        if (utf8.isEmpty()) {
            continue;
        }
        const int wanted = numberFor(utf8);
        if (wanted == 0) {
            continue;
        }
        const bool same = read.columnType(2) == SQLITE_INTEGER && read.columnInt64(2) == wanted;
        if (!same) {
            changes.emplace_back(read.columnInt64(0), wanted);
        }
    }

    if (!changes.empty()) {
        Statement write = connection.prepare(
            QStringLiteral("UPDATE TBMembros SET NumeroMes = ? WHERE rowid = ?"));
        for (const auto& [rowid, number] : changes) {
            write.bind({number, rowid});
            write.step();
            write.reset();
        }
    }
    return static_cast<int>(changes.size());
}

}  // namespace velorina
