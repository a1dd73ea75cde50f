// Deleting a member who still holds an office is refused with the offices named.
#include "members/member_offices.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

// One parameter row: a label for the test name, SQL run after the two members are inserted, and
// the offices expected for member 1 in 2026, in the order they are listed.
struct OfficesCase {
    const char* label;
    const char* setup;    // statements run on a register of two members named JOSÉ SILVA (1, 2)
    QStringList offices;  // of member 1, in 2026
};

// Lets gtest print a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const OfficesCase& c, std::ostream* out) {
    *out << c.label;
}

class HeldOffices : public ::testing::TestWithParam<OfficesCase> {
  protected:
    testing::TemporaryProgramFolder folder;
    testing::ScriptedPrompt prompt;
    // Declared after folder and prompt because members are built in declaration order and the
    // store is opened on the folder's path with this prompt.
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
};

TEST_P(HeldOffices, NameEveryOfficeStillHeld) {
    {
        // The connection lives only in this block, so it is closed before heldOffices reads the
        // file through the store.
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(
            QStringLiteral("INSERT INTO TBMembros (Membro, Ativo) VALUES ('JOSÉ SILVA', 'SIM'), "
                           "('PEDRO', 'SIM')"));
        // Splitting on ';' lets one setup hold several statements; the trimmed-empty check skips
        // the empty "None" setup and any empty piece the split leaves.
        for (const QString& statement : QString::fromUtf8(GetParam().setup).split(u';')) {
            if (!statement.trimmed().isEmpty()) {
                connection.execute(statement);
            }
        }
    }
    EXPECT_EQ(heldOffices(store, 1, 2026), GetParam().offices);
}

// The cases show the matching rules: an inactive ('NÃO') term does not count, a term coded to
// member 2 does not count even under the same name, an uncoded term counts by name, and a council
// name differing only in case and a trailing space still matches. Of the council rows, only the
// one dated 2026 is named, while the board row of 2027 is named too.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldOffices,
    ::testing::Values(
        OfficesCase{"None", "", {}},
        OfficesCase{"ElderByCode",
                    "INSERT INTO TBOficiais (Membro, CargoOficial, Ativo, CodigoMembro) VALUES "
                    "('JOSÉ SILVA', 'PRESBÍTERO', 'SIM', 1)",
                    {QStringLiteral("presbítero em exercício")}},
        OfficesCase{"EndedTerm",
                    "INSERT INTO TBOficiais (Membro, CargoOficial, Ativo, CodigoMembro) VALUES "
                    "('JOSÉ SILVA', 'PRESBÍTERO', 'NÃO', 1)",
                    {}},
        OfficesCase{"AnotherMembersTerm",
                    "INSERT INTO TBOficiais (Membro, CargoOficial, Ativo, CodigoMembro) VALUES "
                    "('JOSÉ SILVA', 'DIÁCONO', 'SIM', 2)",
                    {}},
        OfficesCase{"UnlinkedDeaconOfTheName",
                    "INSERT INTO TBOficiais (Membro, CargoOficial, Ativo) VALUES "
                    "('JOSÉ SILVA', 'DIÁCONO', 'SIM')",
                    {QStringLiteral("diácono em exercício")}},
        OfficesCase{"CouncilThisYearAndBoardNextYear",
                    "INSERT INTO TBCargosConselho (Presidente, Secretário, ano) VALUES "
                    "('PEDRO', 'josé silva ', '2026'), ('JOSÉ SILVA', 'PEDRO', '2025');"
                    "INSERT INTO TBJunta (Presidente, Tesoureiro, Ano) VALUES "
                    "('PEDRO', 'JOSÉ SILVA', '2027')",
                    {QStringLiteral("secretário do Conselho em 2026"),
                     QStringLiteral("tesoureiro da Junta Diaconal em 2027")}}),
    [](const auto& info) { return std::string(info.param.label); });

// The member holds an office and a council post, so both appear in one refusal sentence joined by
// "e"; ANA (member 2) holds none, which gives an empty string.
TEST(DeletionRefusal, NamesTheOfficesInOneSentence) {
    testing::TemporaryProgramFolder folder;
    testing::ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(QStringLiteral(
            "INSERT INTO TBMembros (Membro, Ativo) VALUES ('JOSÉ SILVA', 'SIM'), ('ANA', 'SIM')"));
        connection.execute(QStringLiteral(
            "INSERT INTO TBOficiais (Membro, CargoOficial, Ativo, CodigoMembro) VALUES "
            "('JOSÉ SILVA', 'PRESBÍTERO', 'SIM', 1)"));
        connection.execute(QStringLiteral(
            "INSERT INTO TBCargosConselho (Presidente, ano) VALUES ('JOSÉ SILVA', '2026')"));
    }
    EXPECT_EQ(deletionRefusal(store, 1, 2026),
              QStringLiteral("Este membro não pode ser excluído: ainda é presbítero em exercício "
                             "e presidente do Conselho em 2026. Encerre esses cargos nas telas de "
                             "Oficiais, Conselho e Junta Diaconal, ou registre a saída do membro "
                             "na Movimentação, antes de excluí-lo."));
    EXPECT_EQ(deletionRefusal(store, 2, 2026), QString());
}

}  // namespace
}  // namespace velorina
