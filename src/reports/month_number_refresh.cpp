#include "reports/month_number_refresh.h"

#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "data/text_compare.h"
#include "data/write_unit.h"

#include <QHash>

#include <utility>
#include <vector>

namespace velorina {

int refreshMonthNumbers(DataStore& store, const QStringList& months) {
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

    // (key, month text, the number the month text asks for) of each row that differs, read
    // in a read unit: a roll that is already right takes no writer's turn.
    struct Change {
        qint64 key;
        QString month;
        int number;
    };
    std::vector<Change> changes;
    store.AbreDB();
    {
        Statement read = store.connection().prepare(
            QStringLiteral("SELECT Codigo, Mes1, NumeroMes FROM TBMembros"));
        read.bind({});
        while (read.step()) {
            const QByteArrayView utf8 = read.columnText(1);
            if (utf8.isEmpty()) {
                continue;
            }
            const int wanted = numberFor(utf8);
            if (wanted == 0) {
                continue;
            }
            const QByteArrayView stored = read.columnText(2);
            if (QByteArrayView(QByteArray::number(wanted)) != stored.trimmed()) {
                changes.push_back(
                    {read.columnInt64(0), QString::fromUtf8(utf8.data(), utf8.size()), wanted});
            }
        }
    }
    store.FechaDB();
    if (changes.empty()) {
        return 0;
    }
    // Each row is written only while it holds the month text read.
    WriteUnit unit(store);
    Statement write = store.connection().prepare(
        QStringLiteral("UPDATE TBMembros SET NumeroMes = ? WHERE Codigo = ? AND Mes1 = ?"));
    for (const Change& change : changes) {
        write.bind({change.number, change.key, change.month});
        while (write.step()) {
        }
        write.reset();
    }
    unit.commit();
    return static_cast<int>(changes.size());
}

}  // namespace velorina
