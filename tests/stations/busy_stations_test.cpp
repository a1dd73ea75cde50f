// Five copies of the program at work at once for a while, on one database file (and on the
// server several stations share): registering, altering, recording deaths, printing their
// own month's birthday list and opening the statistics sheet. At the end every success a
// station showed is stored, nothing else is, the roll numbers are distinct, the history
// rows match the registrations and the movements, every printout was the station's own,
// and no engine text or error report reached a secretary.
//
// VELORINA_LOAD_SECONDS sets how long the stations work (20 by default; longer by hand).
#include "data/connection.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/record_set.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace velorina {
namespace {

using testing::TemporaryProgramFolder;

const QStringList kStations{QStringLiteral("CARGA UM"), QStringLiteral("CARGA DOIS"),
                            QStringLiteral("CARGA TRÊS"), QStringLiteral("CARGA QUATRO"),
                            QStringLiteral("CARGA CINCO")};
const QStringList kMonths{QStringLiteral("JANEIRO"), QStringLiteral("MARÇO"),
                          QStringLiteral("MAIO"), QStringLiteral("JULHO"),
                          QStringLiteral("SETEMBRO")};
// Words of the engine's own messages, which must not reach the secretary.
const QRegularExpression kEnglish(QStringLiteral("\\b(database|locked|busy|error|SQL)\\b"),
                                  QRegularExpression::CaseInsensitiveOption);

int loadSeconds() {
    const int seconds = qEnvironmentVariableIntValue("VELORINA_LOAD_SECONDS");
    return seconds > 0 ? seconds : 20;
}

// What the stations said they did.
struct Done {
    QSet<QString> registered;
    std::map<QString, QString> fathers;  // member -> the father's name altered last
    QSet<QString> moved;
    int units = 0;
    int refused = 0;
    int printed = 0;
};

void readStation(const QString& output, Done& done) {
    static const QRegularExpression summary(QStringLiteral("^UNITS (\\d+) REFUSED (\\d+)$"));
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("DONE REGISTER "))) {
            done.registered.insert(line.mid(14));
        } else if (line.startsWith(QStringLiteral("DONE ALTER "))) {
            const QStringList parts = line.mid(11).split(u'|');
            done.fathers[parts.value(0)] = parts.value(1);
        } else if (line.startsWith(QStringLiteral("DONE MOVE "))) {
            done.moved.insert(line.mid(10));
        } else if (line.startsWith(QStringLiteral("DONE PRINT "))) {
            ++done.printed;
        } else if (const auto match = summary.match(line); match.hasMatch()) {
            done.units += match.captured(1).toInt();
            done.refused += match.captured(2).toInt();
        }
    }
}

class BusyStations : public ::testing::Test {
  protected:
    TemporaryProgramFolder folder;

    std::vector<QStringList> rows(const QString& select) {
        const std::unique_ptr<Connection> connection = folder.openDatabase();
        RecordSet rs;
        rs.open(connection.get(), select, CursorUse::List);
        std::vector<QStringList> found;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                row << rs.text(i);
            }
            found.push_back(row);
        }
        return found;
    }
};

TEST_F(BusyStations, EverySuccessShownIsStoredAndNothingElse) {
    const int seconds = loadSeconds();
    std::vector<std::unique_ptr<QProcess>> stations;
    QElapsedTimer clock;
    clock.start();
    for (qsizetype i = 0; i < kStations.size(); ++i) {
        auto station = std::make_unique<QProcess>();
        station->setProcessChannelMode(QProcess::MergedChannels);
        station->start(QStringLiteral(VELORINA_BUSY_STATION),
                       {folder.path(), kStations[i], kMonths[i], QString::number(seconds)});
        ASSERT_TRUE(station->waitForStarted());
        stations.push_back(std::move(station));
    }
    Done done;
    for (const auto& station : stations) {
        ASSERT_TRUE(station->waitForFinished((seconds + 600) * 1000));
        const QString output = QString::fromUtf8(station->readAll());
        EXPECT_EQ(station->exitCode(), 0) << output.right(4000).toStdString();
        EXPECT_FALSE(kEnglish.match(output).hasMatch()) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("BAD "))) << output.toStdString();
        readStation(output, done);
    }
    const double elapsed = clock.elapsed() / 1000.0;
    std::printf(
        "%d stations, %.1f s: %d units (%.1f a second), %d refused (in use), "
        "%d registered, %d altered, %d deaths, %d printouts\n",
        static_cast<int>(kStations.size()), elapsed, done.units, done.units / elapsed, done.refused,
        static_cast<int>(done.registered.size()), static_cast<int>(done.fathers.size()),
        static_cast<int>(done.moved.size()), done.printed);
    EXPECT_GT(done.registered.size(), kStations.size());

    // Every registration shown is stored, once, and nothing else is.
    QSet<QString> stored;
    QSet<qint64> numbers;
    for (const QStringList& row :
         rows(QStringLiteral("SELECT Membro, registro, Pai, falecido, Ativo FROM TBMembros "
                             "WHERE Membro LIKE 'CARGA %'"))) {
        const QString& name = row[0];
        EXPECT_FALSE(stored.contains(name)) << name.toStdString();
        stored.insert(name);
        numbers.insert(QString(row[1]).remove(u'.').toLongLong());
        const auto father = done.fathers.find(name);
        EXPECT_EQ(row[2], father == done.fathers.end() ? QString() : father->second)
            << name.toStdString();
        const bool dead = done.moved.contains(name);
        EXPECT_EQ(row[3], dead ? QStringLiteral("1") : QStringLiteral("0")) << name.toStdString();
        EXPECT_EQ(row[4], dead ? QStringLiteral("NÃO") : QStringLiteral("SIM"))
            << name.toStdString();
    }
    EXPECT_EQ(stored, done.registered);
    EXPECT_EQ(numbers.size(), stored.size());
    EXPECT_FALSE(numbers.contains(0));

    // One admission row per member and one death row per death recorded.
    const auto history = rows(QStringLiteral(
        "SELECT count(*) FROM TBMovimentos h JOIN TBMembros m ON m.Codigo = h.CodigoMembro "
        "WHERE m.Membro LIKE 'CARGA %'"));
    EXPECT_EQ(history.at(0).at(0).toInt(), done.registered.size() + done.moved.size());
}

}  // namespace
}  // namespace velorina
