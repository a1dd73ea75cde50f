// The figures a year's movements give: which field each kind of member row counts in, and
// a database year of known movements giving the whole set.
#include "statistics/movement_figures.h"

#include "app/error_report.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// The fields that are not zero, as "field=count" in field order.
QStringList nonZero(const std::map<QString, int>& figures) {
    QStringList shown;
    for (const QString& field : computedFields()) {
        const auto found = figures.find(field);
        if (found != figures.end() && found->second != 0) {
            shown << QStringLiteral("%1=%2").arg(field).arg(found->second);
        }
    }
    return shown;
}

TEST(DateOfText, ReadsTheStoredDateForms) {
    struct Case {
        const char* text;
        QDate date;
    };
    const Case cases[] = {
        {"07/07/2024", QDate(2024, 7, 7)},
        {"7/7/2024", QDate(2024, 7, 7)},
        {" 31/12/2024 ", QDate(2024, 12, 31)},
        {"2024-07-07", QDate(2024, 7, 7)},
        {"2024-07-07 00:00:00", QDate(2024, 7, 7)},
        {"31/02/2024", QDate()},
        {"", QDate()},
        {"2024", QDate()},
        {"julho de 2024", QDate()},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(dateOfText(QString::fromUtf8(each.text)), each.date) << each.text;
    }
}

// Sexo|Professo|dataCadastro|DataProfesso|Transferido|DataTransferecia|excluido|falecido|
// DataExclusão of one member.
MemberFacts member(const char* columns) {
    const QStringList v = QString::fromUtf8(columns).split(u'|');
    return {v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5), v.at(6), v.at(7), v.at(8)};
}

struct MemberCase {
    const char* label;
    const char* member;
    const char* counted;  // in 2024, "field=count" separated by blanks
};

TEST(FiguresOfYear, EachMovementCountsInItsBlockLineAndSex) {
    const MemberCase cases[] = {
        {"registered communicant", "F|SIM|10/03/2024||NÃO||NÃO|0|", "txtCATransfF=1"},
        {"registered non-communicant", "M|NÃO|10/03/2024||NÃO||NÃO|0|", "txtNATransfM=1"},
        {"registered non-communicant who professed since",
         "M|SIM|10/03/2024|20/10/2024|NÃO||NÃO|0|", "txtCAProfFeM=1 txtNATransfM=1 txtNEProfFeM=1"},
        {"communicant who professed before the registration",
         "F|SIM|10/03/2024|01/01/2001|NÃO||NÃO|0|", "txtCATransfF=1"},
        {"profession of faith", "F|SIM|01/01/2010|07/07/2024|NÃO||NÃO|0|",
         "txtCAProfFeF=1 txtNEProfFeF=1"},
        {"communicant transferred", "M|SIM|01/01/2010||SIM|15/05/2024|NÃO|0|", "txtCETransfM=1"},
        {"non-communicant transferred", "F|NÃO|01/01/2010||SIM|15/05/2024|NÃO|0|",
         "txtNETransfF=1"},
        {"communicant deceased", "F|SIM|01/01/2010||NÃO||SIM|1|20/08/2024", "txtCEFalecF=1"},
        {"non-communicant deceased", "M|NÃO|01/01/2010||NÃO||SIM|1|20/08/2024", "txtNEFalecM=1"},
        {"communicant excluded", "M|SIM|01/01/2010||NÃO||SIM|0|02/09/2024", "txtCEExclM=1"},
        {"non-communicant excluded", "F|NÃO|01/01/2010||NÃO||SIM|0|02/09/2024", "txtNEExclF=1"},
        {"excluded then reactivated", "F|NÃO|01/01/2010||NÃO||NÃO|0|02/09/2024", ""},
        {"under discipline: the date is not an exclusion",
         "M|SIM|01/01/2010||NÃO||NÃO|0|02/09/2024", ""},
        {"movements of another year", "M|SIM|01/01/2023|01/02/2023|SIM|01/03/2023|SIM|1|01/04/2025",
         ""},
        {"sex in lower case", "f|SIM|10/03/2024||NÃO||NÃO|0|", "txtCATransfF=1"},
        {"no sex recorded", "|SIM|10/03/2024||NÃO||NÃO|0|", ""},
        {"dates that are no dates", "M|SIM|2024|julho|SIM|?|SIM|1|ontem", ""},
    };
    for (const MemberCase& each : cases) {
        EXPECT_EQ(nonZero(figuresOfYear(2024, {member(each.member)}, {})).join(u' '),
                  QString::fromUtf8(each.counted))
            << each.label;
    }
}

TEST(FiguresOfYear, OrdinationsCountEachInvestitureOfTheYearOnce) {
    // The second row is the same investiture on a second mandate's row.
    std::vector<OfficerFacts> officers;
    for (const char* officer : {"JOÃO|12/12/2024", "JOÃO|12/12/2024", "joão |12/12/2024",
                                "PEDRO|01/02/2024", "TIAGO|01/02/2023", "ANDRÉ|"}) {
        const QStringList v = QString::fromUtf8(officer).split(u'|');
        officers.push_back({v.at(0), v.at(1)});
    }
    EXPECT_EQ(figuresOfYear(2024, {}, officers).at(QStringLiteral("txtOrdenacao")), 2);
    EXPECT_EQ(figuresOfYear(2023, {}, officers).at(QStringLiteral("txtOrdenacao")), 1);
}

// A database year of known movements, read as the sheet reads it.
TEST(FiguresOfYear, ReadsTheMembersAndOfficersOfTheDatabase) {
    TemporaryProgramFolder folder;
    {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(QStringLiteral(
            "INSERT INTO TBMembros (Membro, Sexo, Professo, dataCadastro, DataProfesso, Ativo, "
            "Transferido, DataTransferecia, excluido, falecido, DataExclusão) VALUES "
            "('ANA', 'F', 'SIM', '10/03/2024', '', 'SIM', 'NÃO', '', 'NÃO', '0', ''), "
            "('BIA', 'F', 'SIM', '11/03/2024', NULL, 'SIM', 'NÃO', NULL, 'NÃO', '0', NULL), "
            "('BRUNO', 'M', 'SIM', '05/01/2020', '07/07/2024', 'SIM', 'NÃO', '', 'NÃO', '0', ''), "
            "('CARLA', 'F', 'NÃO', '01/02/2024', '', 'SIM', 'NÃO', '', 'NÃO', '0', ''), "
            "('DAVI', 'M', 'SIM', '01/01/2019', '', 'NÃO', 'SIM', '15/05/2024', 'NÃO', '0', ''), "
            "('ELISA', 'F', 'SIM', '01/01/2019', '', 'NÃO', 'NÃO', '', 'SIM', '1', '20/08/2024'), "
            "('FABIO', 'M', 'NÃO', '01/01/2019', '', 'NÃO', 'NÃO', '', 'SIM', '0', '02/09/2024'), "
            "('GUSTAVO', 'M', 'SIM', '03/03/2023', '', 'SIM', 'NÃO', '', 'NÃO', '0', '')"));
        connection.execute(
            QStringLiteral("INSERT INTO TBOficiais (Membro, CargoOficial, DataInvestidura, Ativo) "
                           "VALUES ('BRUNO', 'PRESBÍTERO', '12/12/2024', 'SIM'), "
                           "('GUSTAVO', 'DIÁCONO', '12/12/2023', 'SIM')"));
    }
    ScriptedPrompt prompt;
    DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
    EXPECT_EQ(nonZero(figuresOfYear(store, 2024)),
              QStringLiteral("txtCAProfFeM=1 txtCATransfF=2 txtCETransfM=1 txtCEFalecF=1 "
                             "txtNATransfF=1 txtNEProfFeM=1 txtNEExclM=1 txtOrdenacao=1")
                  .split(u' '));
    EXPECT_EQ(nonZero(figuresOfYear(store, 2023)).join(u' '),
              QStringLiteral("txtCATransfM=1 txtOrdenacao=1"));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(prompt.all().empty());
}

}  // namespace
}  // namespace velorina
