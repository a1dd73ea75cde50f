// A church's roll brought over from its Access file the way the import writes it (through
// ImportTarget, fed the Access rows of tests/fixtures/legacy-roll), then counted by the
// statistics sheet and moved on by the movements screen.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/legacy/import_target.h"
#include "data/legacy/jet_column.h"
#include "data/legacy/table_plan.h"
#include "data/sqlite_connection.h"
#include "members/usr_movimentacao.h"
#include "statistics/movement_figures.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;
using namespace Qt::Literals::StringLiterals;

// The Access table of the fixture: its header names the columns (the key an auto-number,
// the dates date columns, the rest text); an empty value is a NULL, as the file gives it.
struct AccessRows {
    JetTable table;
    std::vector<QVariantList> rows;
};

AccessRows readAccessRows(const QString& fixture) {
    QFile file(QStringLiteral(VELORINA_FIXTURES_DIR "/") + fixture);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("fixture missing");
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    AccessRows access;
    access.table.name = QStringLiteral("TBMembros");
    for (const QString& name : lines.first().split(u';')) {
        JetColumn column;
        column.name = name;
        column.autoNumber = name == u"Codigo";
        column.type = column.autoNumber                               ? JetType::LongInteger
                      : name.startsWith(u"data", Qt::CaseInsensitive) ? JetType::DateTime
                                                                      : JetType::Text;
        column.length = column.type == JetType::Text ? 50 : 0;
        access.table.columns.push_back(column);
    }
    for (const QString& line : lines.mid(1)) {
        QVariantList row;
        for (const QString& value : line.split(u';')) {
            row << (value.isEmpty() ? QVariant() : QVariant(value));
        }
        access.rows.push_back(row);
    }
    return access;
}

class ImportedRoll : public ::testing::Test {
  protected:
    ImportedRoll() {
        const AccessRows access = readAccessRows(QStringLiteral("legacy-roll/TBMembros.txt"));
        ImportTarget target(folder.databasePath(), DataStore::defaultPassword(), today());
        target.beginTable(planTable(access.table), true);
        for (const QVariantList& row : access.rows) {
            target.insertRow(row);
        }
        target.finish();
    }

    // The first column of each row sql gives.
    QStringList query(const QString& sql) {
        store.AbreDB();
        QStringList values;
        store.openRecordSet(sql, CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            values << rs.text(0);
        }
        store.FechaDB();
        return values;
    }

    // The roll as the members' rows hold it now: the active members, by standing.
    RollTotals roll() {
        const QString count = QStringLiteral(
            "SELECT count(*) FROM TBMembros WHERE Ativo = 'SIM' AND Sexo IN ('M', 'F') "
            "AND Professo = '%1'");
        return {query(count.arg(QStringLiteral("SIM"))).value(0).toInt(),
                query(count.arg(QStringLiteral("NÃO"))).value(0).toInt()};
    }

    static QDate today() { return QDate(2026, 12, 13); }
    TemporaryProgramFolder folder{TemporaryProgramFolder::Database::None};
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return today(); }};
};

void expectTotals(const RollTotals& totals, const RollTotals& expected, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(totals.communicants, expected.communicants);
    EXPECT_EQ(totals.nonCommunicants, expected.nonCommunicants);
}

// The admissions and eliminations of the sheet, without the totals and the ordinations.
int movementsCounted(const YearFigures& year) {
    int sum = 0;
    for (const auto& [field, value] : year.figures) {
        if (!field.contains(u"Total") && field != u"txtOrdenacao") {
            sum += value;
        }
    }
    return sum;
}

TEST_F(ImportedRoll, EveryMemberIsCountedFromTheRollAndALaterDeathIsCounted) {
    // Each member brought over has one admission, taken from the roll and dated by his
    // registration; the other rows the roll's dates tell come with it.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT m.Codigo || '|' || h.Data || '|' || h.Comungante FROM TBMembros m "
                  "JOIN TBMovimentos h ON h.CodigoMembro = m.Codigo AND h.Tipo = 'ADMISSÃO' "
                  "AND h.Fonte = 'ROL' ORDER BY m.Codigo")),
              QStringList({u"3|10/03/2010|SIM"_s, u"4|05/01/2015|NÃO"_s, u"7|01/01/2019|SIM"_s,
                           u"8|02/02/2012|SIM"_s, u"9|03/03/2001|SIM"_s, u"11|10/02/2024|SIM"_s,
                           u"12|04/04/2016|NÃO"_s, u"15|01/06/2009|SIM"_s, u"16||SIM"_s,
                           u"17|12/12/2020|NÃO"_s}));
    EXPECT_EQ(query(QStringLiteral("SELECT h.CodigoMembro || '|' || h.Tipo || '|' || h.Data "
                                   "FROM TBMovimentos h WHERE h.Tipo <> 'ADMISSÃO' "
                                   "ORDER BY h.Codigo")),
              QStringList({u"8|TRANSFERÊNCIA|15/05/2018"_s, u"9|FALECIMENTO|20/08/2017"_s,
                           u"12|PROFISSÃO DE FÉ|09/09/2021"_s, u"15|ROL EM SEPARADO|01/02/2019"_s,
                           u"15|EXCLUSÃO DO ROL EM SEPARADO|02/09/2020"_s}));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBMovimentos WHERE Fonte <> 'ROL'")),
              QStringList{QStringLiteral("0")});

    const RollTotals imported = roll();
    ASSERT_EQ(imported.communicants, 5);
    ASSERT_EQ(imported.nonCommunicants, 2);
    // A member registered in a year is no admission of that year: he was on the roll the
    // old file held from before it.
    const YearFigures registered = figuresOfYear(store, 2024);
    EXPECT_EQ(movementsCounted(registered), 0);
    expectTotals(registered.start, imported, "1 January 2024");
    expectTotals(registered.end, imported, "31 December 2024");
    // The roll's own dates of leaving are counted in their years.
    EXPECT_EQ(figuresOfYear(store, 2018).figures.at(QStringLiteral("txtCETransfF")), 1);
    EXPECT_EQ(figuresOfYear(store, 2021).figures.at(QStringLiteral("txtCAProfFeM")), 1);

    UsrMovimentacao screen(context);
    screen.Form_Load();
    screen.optionClicked(QStringLiteral("Option8"));
    ControlState& members = screen.form()[QStringLiteral("CbMembroExclusão")];
    const qsizetype carlos = members.items.indexOf(QStringLiteral("CARLOS SOUZA"));
    ASSERT_GE(carlos, 0) << members.items.join(u',').toStdString();
    members.currentIndex = static_cast<int>(carlos);
    members.text = members.items.at(carlos);
    screen.form().setText(QStringLiteral("DTPicker2"), QStringLiteral("10/06/2025"));
    screen.cmdCadMovimentacao_Click();
    EXPECT_EQ(prompt.takeOldest().text,
              QStringLiteral("Registro do falecimento do CARLOS SOUZA efetuado com sucesso"));

    const YearFigures year = figuresOfYear(store, 2025);
    EXPECT_EQ(year.figures.at(QStringLiteral("txtCEFalecM")), 1);
    EXPECT_EQ(movementsCounted(year), 1);
    expectTotals(year.start, imported, "1 January 2025");
    expectTotals(year.end, roll(), "31 December 2025");
    EXPECT_EQ(year.end.communicants, imported.communicants - 1);
    EXPECT_TRUE(prompt.faults().isEmpty());
}

}  // namespace
}  // namespace velorina
