// Two copies of the program save at the same time into one database file. A registration
// takes the next number and stores its row in one write, so every row gets a number of its
// own and the counter ends exactly where the rows say; a movement changes the member and
// writes its history row together. A save that had to wait too long for the other copy is
// refused in plain Portuguese with nothing written, and pressing the button again stores it
// once. Two stations altering one member are each refused when the other changed it first,
// and write their change again over what the other kept: neither change is lost.
// The same runs on the server several stations share, with 500 saves per station.
#include "data/connection.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/record_set.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace velorina {
namespace {

using testing::TemporaryProgramFolder;

const int kEach = testing::testsUseServer() ? 500 : 150;
constexpr int kAlters = 100;
const QStringList kStations{QStringLiteral("ESTAÇÃO UM"), QStringLiteral("ESTAÇÃO DOIS")};
const QString kInUse =
    QStringLiteral("O banco de dados está em uso em outra estação. Tente de novo.");
// Words of the engine's own messages, which must not reach the secretary.
const QRegularExpression kEnglish(QStringLiteral("\\b(database|locked|busy|error|SQL)\\b"),
                                  QRegularExpression::CaseInsensitiveOption);

// The history rows the stations recorded for their members (not the admissions the
// upgrade takes from the roll for members typed in without one).
const QString kHistory = QStringLiteral(
    "FROM TBMovimentos h JOIN TBMembros m ON m.Codigo = h.CodigoMembro WHERE m.Membro LIKE "
    "'ESTAÇÃO %' AND h.Fonte <> 'ROL'");

struct Work {
    const char* kind;
    int each;  // saves per station
    // Run on the file before the stations start (the members a movement is recorded for).
    QStringList setup;
    // The numbers the saved rows were given, and the counter that gave them; empty when
    // the work numbers nothing.
    QString numbers;
    QString counter;
    // Selects of one value each, and what they give once both stations are done.
    std::vector<std::pair<QString, QString>> after;
};

void PrintTo(const Work& work, std::ostream* out) {
    *out << work.kind;
}

QStringList membersOnTheRoll() {
    QStringList inserts;
    for (const QString& station : kStations) {
        inserts << QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < %1) INSERT INTO TBMembros (Membro, Ativo, Professo, Transferido, "
                       "excluido, falecido, disciplina, contagem, Ano) SELECT '%2 ' || "
                       "substr('00' || i, length('00' || i) - 2), 'SIM', 'SIM', 'NÃO', 'NÃO', "
                       "'0', '0', '1', '2020' FROM n")
                       .arg(kEach)
                       .arg(station);
    }
    return inserts;
}

const QString kBoth = QString::number(2 * kEach);

const QString kLastAlters =
    QStringLiteral("ESTAÇÃO UM %1|ESTAÇÃO DOIS %1").arg(kAlters, 3, 10, QChar(u'0'));

const Work kWorks[] = {
    {"alter",
     kAlters,
     {QStringLiteral("INSERT INTO TBMembros (Codigo, Membro, Ativo, Professo, Sexo, OndeCongrega, "
                     "Pai, Mae, registro) VALUES (1, 'MEMBRO COMUM', 'SIM', 'SIM', 'F', 'SEDE', "
                     "'', '', '1')")},
     {},
     {},
     {{QStringLiteral("SELECT Pai || '|' || Mae FROM TBMembros WHERE Codigo = 1"), kLastAlters}}},
    {"members",
     kEach,
     {},
     QStringLiteral("SELECT registro FROM TBMembros WHERE Membro LIKE 'ESTAÇÃO %'"),
     QStringLiteral("TBNumeracao"),
     {{QStringLiteral("SELECT count(*) ") + kHistory, kBoth}}},
    {"pastors",
     kEach,
     {},
     QStringLiteral("SELECT registro FROM TBPastores WHERE Pastor LIKE 'ESTAÇÃO %'"),
     QStringLiteral("TBNumeracaoPastor"),
     {}},
    {"movements",
     kEach,
     membersOnTheRoll(),
     {},
     {},
     {{QStringLiteral("SELECT count(*) FROM TBMembros WHERE Membro LIKE 'ESTAÇÃO %' AND "
                      "falecido = '1' AND Ativo = 'NÃO'"),
       kBoth},
      {QStringLiteral("SELECT count(*) ") + kHistory, kBoth},
      {QStringLiteral("SELECT count(DISTINCT h.CodigoMembro) ") + kHistory, kBoth}}},
};

class SharedFile : public ::testing::TestWithParam<Work> {
  protected:
    TemporaryProgramFolder folder;

    QStringList column(const QString& select) {
        const std::unique_ptr<Connection> connection = folder.openDatabase();
        RecordSet rs;
        rs.open(connection.get(), select, CursorUse::List);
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

TEST_P(SharedFile, TwoStationsSaveEveryRowOnceAndWhole) {
    const Work& work = GetParam();
    {
        const std::unique_ptr<Connection> connection = folder.openDatabase();
        for (const QString& statement : work.setup) {
            connection->execute(statement);
        }
    }
    const qint64 counterBefore = work.counter.isEmpty() ? 0 : counterValue();

    std::vector<std::unique_ptr<QProcess>> stations;
    for (const QString& prefix : kStations) {
        auto station = std::make_unique<QProcess>();
        station->setProcessChannelMode(QProcess::MergedChannels);
        station->start(
            QStringLiteral(VELORINA_STATION),
            {folder.path(), QString::fromUtf8(work.kind), prefix, QString::number(work.each)});
        ASSERT_TRUE(station->waitForStarted());
        stations.push_back(std::move(station));
    }
    int changedElsewhere = 0;
    for (const auto& station : stations) {
        ASSERT_TRUE(station->waitForFinished(600000));
        const QString output = QString::fromUtf8(station->readAll());
        changedElsewhere +=
            static_cast<int>(output.count(QStringLiteral("MESSAGE ") + changedElsewhereMessage()));
        EXPECT_EQ(station->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("REGISTERED %1 ").arg(work.each)))
            << output.toStdString();
        EXPECT_FALSE(kEnglish.match(output).hasMatch()) << output.toStdString();
        // Every message is a success or the plain refusal: no engine text, no error report.
        for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("MESSAGE "))) {
                const QString text = line.mid(8);
                EXPECT_TRUE(text == kInUse || text.contains(QStringLiteral("com sucesso")) ||
                            text == changedElsewhereMessage())
                    << text.toStdString();
            }
        }
    }

    if (QByteArrayView(work.kind) == "alter") {
        // The stations did meet: a change was refused because the other had just altered.
        EXPECT_GT(changedElsewhere, 0);
    }
    if (!work.numbers.isEmpty()) {
        const QStringList numbers = column(work.numbers);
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
    }
    for (const auto& [select, expected] : work.after) {
        EXPECT_EQ(column(select).value(0), expected) << select.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EachSave, SharedFile, ::testing::ValuesIn(kWorks),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
}  // namespace velorina
