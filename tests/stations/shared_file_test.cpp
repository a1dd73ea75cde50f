// Two copies of the program register at the same time into one database file. Each
// registration takes the next number and stores its row in one write, so every row gets a
// number of its own and the counter ends exactly where the rows say; a registration that had
// to wait too long for the other copy is refused in plain Portuguese with nothing written,
// and pressing Register again stores it once.
#include "data/data_store.h"
#include "data/record_set.h"
#include "data/sqlite_connection.h"
#include "support/temporary_program_folder.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

namespace velorina {
namespace {

using testing::TemporaryProgramFolder;

constexpr int kEach = 150;
const QString kInUse =
    QStringLiteral("O banco de dados está em uso em outra estação. Tente de novo.");

struct Register {
    const char* kind;
    QString table;
    QString nameColumn;
    QString counter;
    // The history rows the registrations write, one each; empty for none.
    QString history;
};

void PrintTo(const Register& screen, std::ostream* out) {
    *out << screen.kind;
}

class SharedFile : public ::testing::TestWithParam<Register> {
  protected:
    TemporaryProgramFolder folder;

    QStringList column(const QString& select) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        RecordSet rs;
        rs.open(&connection, select, CursorUse::List);
        QStringList values;
        for (; !rs.eof(); rs.moveNext()) {
            values << rs.text(0);
        }
        return values;
    }

    qint64 counterValue() {
        return column(QStringLiteral("SELECT Numeracao FROM ") + GetParam().counter)
            .value(0)
            .remove(u'.')
            .toLongLong();
    }
};

TEST_P(SharedFile, TwoStationsRegisterEveryRowOnceWithNumbersOfTheirOwn) {
    const Register& screen = GetParam();
    const qint64 counterBefore = counterValue();

    std::vector<std::unique_ptr<QProcess>> stations;
    for (const char* prefix : {"ESTAÇÃO UM", "ESTAÇÃO DOIS"}) {
        auto station = std::make_unique<QProcess>();
        station->setProcessChannelMode(QProcess::MergedChannels);
        station->start(QStringLiteral(VELORINA_STATION),
                       {folder.path(), QString::fromUtf8(screen.kind), QString::fromUtf8(prefix),
                        QString::number(kEach)});
        ASSERT_TRUE(station->waitForStarted());
        stations.push_back(std::move(station));
    }
    for (const auto& station : stations) {
        ASSERT_TRUE(station->waitForFinished(120000));
        const QString output = QString::fromUtf8(station->readAll());
        EXPECT_EQ(station->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("REGISTERED %1 ").arg(kEach)))
            << output.toStdString();
        // Every message is a success or the plain refusal: no engine text, no error report.
        for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("MESSAGE "))) {
                const QString text = line.mid(8);
                EXPECT_TRUE(text == kInUse || text.contains(QStringLiteral("efetuado com sucesso")))
                    << text.toStdString();
            }
        }
    }

    const QStringList numbers = column(QStringLiteral("SELECT registro FROM %1 WHERE %2 LIKE "
                                                      "'ESTAÇÃO %' ORDER BY Codigo")
                                           .arg(screen.table, screen.nameColumn));
    ASSERT_EQ(numbers.size(), 2 * kEach);
    QSet<qint64> distinct;
    for (const QString& number : numbers) {
        const qint64 value = QString(number).remove(u'.').toLongLong();
        EXPECT_GT(value, counterBefore) << number.toStdString();
        EXPECT_LE(value, counterBefore + 2 * kEach) << number.toStdString();
        distinct.insert(value);
    }
    EXPECT_EQ(distinct.size(), 2 * kEach);
    EXPECT_EQ(counterValue(), counterBefore + 2 * kEach);
    if (!screen.history.isEmpty()) {
        EXPECT_EQ(column(screen.history).value(0), QString::number(2 * kEach));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachNumberedRegister, SharedFile,
    ::testing::Values(
        Register{"members", QStringLiteral("TBMembros"), QStringLiteral("Membro"),
                 QStringLiteral("TBNumeracao"),
                 QStringLiteral("SELECT count(*) FROM TBMovimentos h JOIN TBMembros m ON "
                                "m.Codigo = h.CodigoMembro WHERE m.Membro LIKE 'ESTAÇÃO %'")},
        Register{"pastors", QStringLiteral("TBPastores"), QStringLiteral("Pastor"),
                 QStringLiteral("TBNumeracaoPastor"), QString()}),
    [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
}  // namespace velorina
