// The book as stored: numbering per body, an approved minute refusing edits and deletion,
// the quorum rule as a setting, what cites a minute (typed numbers no minute bears kept and
// marked), the search, and the names anonymised in minute texts.
#include "minutes/minutes_store.h"
#include "minutes/minute_citations.h"
#include "minutes/minute_search.h"
#include "minutes_fixture.h"

namespace velorina {
namespace {

class MinutesStoreTest : public MinutesFixture, public ::testing::Test {
  protected:
    // Fills in a fixed president and secretary. storeMinute returns an empty string when it
    // accepts the minute, so any refusal fails the test here. The copy returned is later read back
    // or deleted by its code.
    Minute stored(MinuteBody body, int number, QDate date, QString text = QString()) {
        Minute minute;
        minute.body = body;
        minute.number = number;
        minute.date = date;
        minute.president = QStringLiteral("REV. JOÃO");
        minute.secretary = QStringLiteral("PAULO MOTA");
        minute.text = std::move(text);
        EXPECT_EQ(storeMinute(store, minute).toStdString(), "");
        return minute;
    }
};

TEST_F(MinutesStoreTest, EachBodyNumbersItsOwnBook) {
    // Each book counts on its own. After council minutes 1 and 2 the council proposes 3, the
    // deacon board with only minute 1 proposes 2, and the assembly with none proposes 1.
    EXPECT_EQ(nextMinuteNumber(store, MinuteBody::Council), 1);
    stored(MinuteBody::Council, 1, QDate(2024, 1, 7));
    stored(MinuteBody::Council, 2, QDate(2024, 2, 4));
    stored(MinuteBody::DeaconBoard, 1, QDate(2024, 2, 4));
    EXPECT_EQ(nextMinuteNumber(store, MinuteBody::Council), 3);
    EXPECT_EQ(nextMinuteNumber(store, MinuteBody::DeaconBoard), 2);
    EXPECT_EQ(nextMinuteNumber(store, MinuteBody::Assembly), 1);
    // The same number in one book is refused; in another it is that book's own.
    Minute again;
    again.number = 2;
    again.date = QDate(2024, 3, 3);
    // A default-constructed minute belongs to the council, as the refusal's wording shows. Council
    // number 2 is already taken.
    EXPECT_EQ(storeMinute(store, again).toStdString(),
              "Já existe a ata nº 2 no livro do Conselho.");
    again.body = MinuteBody::Assembly;
    // The same number 2 is accepted in the assembly's book.
    EXPECT_EQ(storeMinute(store, again).toStdString(), "");
}

// A draft takes a new text and a presence list. Approving it is itself a save that goes through,
// because the stored row is still a draft at that moment. After that, a change and a deletion are
// both refused, and the row keeps the last text that was accepted.
TEST_F(MinutesStoreTest, AnApprovedMinuteRefusesEditsAndDeletionADraftTakesThem) {
    Minute minute = stored(MinuteBody::Council, 1, QDate(2024, 1, 7), QStringLiteral("Texto."));
    minute.text = QStringLiteral("Texto corrigido.");
    minute.presence = {{QStringLiteral("REV. JOÃO"), 0}};
    EXPECT_EQ(storeMinute(store, minute).toStdString(), "");
    EXPECT_EQ(readMinute(store, minute.code)->presence, minute.presence);
    minute.status = Minute::kApproved;
    minute.approvedBy = QStringLiteral("2");
    EXPECT_EQ(storeMinute(store, minute).toStdString(), "");

    minute.text = QStringLiteral("Outro texto.");
    EXPECT_EQ(storeMinute(store, minute).toStdString(),
              "A Ata nº 1 do Conselho, de 07/01/2024 já foi aprovada e não pode ser alterada. "
              "Para corrigi-la, registre uma nova ata que se refira a ela.");
    EXPECT_EQ(deleteMinute(store, minute.code).toStdString(),
              "A Ata nº 1 do Conselho, de 07/01/2024 já foi aprovada e não pode ser excluída.");
    EXPECT_EQ(query(QStringLiteral("SELECT Texto, Situacao FROM TBAtas")),
              "Texto corrigido.|APROVADA");

    const Minute draft = stored(MinuteBody::Council, 2, QDate(2024, 2, 4));
    // A draft can be deleted, which leaves only the approved minute.
    EXPECT_EQ(deleteMinute(store, draft.code).toStdString(), "");
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBAtas")), "1");
}

TEST_F(MinutesStoreTest, TheQuorumRuleIsASettingOfEachBody) {
    // A council with no stored rule reads as the default QuorumRule.
    EXPECT_EQ(readQuorumRule(store, MinuteBody::Council), QuorumRule{});
    const QuorumRule five{.kind = QuorumRule::Kind::Minimum, .minimum = 5};
    storeQuorumRule(store, MinuteBody::Council, five);
    // Storing the same rule twice still leaves a single row, as the query shows, so a body keeps
    // at most one rule.
    storeQuorumRule(store, MinuteBody::Council, five);
    EXPECT_EQ(readQuorumRule(store, MinuteBody::Council), five);
    // The assembly, which has no stored rule, falls back to its own body's default.
    EXPECT_EQ(readQuorumRule(store, MinuteBody::Assembly), defaultQuorumRule(MinuteBody::Assembly));
    EXPECT_EQ(query(QStringLiteral("SELECT Orgao, Regra, Valor FROM TBAtaQuorum")),
              "CONSELHO|MINIMO|5");
}

// Citations are gathered from several tables. Movements and council offices go to council minutes,
// officers' elections go to the assembly, and the deacon board's rows go to its own book. The
// padded ' 1 ' still counts as minute 1.
TEST_F(MinutesStoreTest, CitationsComeFromEveryMinuteInputOfTheirBody) {
    run(QStringLiteral(
        "INSERT INTO TBMembros (Membro, Ativo) VALUES ('ANA LIMA', 'SIM'), ('BETO SOUZA', 'SIM');"
        "INSERT INTO TBMovimentos (CodigoMembro, Tipo, Data, Ata) VALUES "
        "(1, 'PROFISSÃO DE FÉ', '10/03/2024', '1'), (2, 'TRANSFERÊNCIA', '11/03/2024', ' 1 '), "
        "(2, 'ADMISSÃO', '01/01/2010', '190'), (1, 'ADMISSÃO', '01/01/2010', '12/2009');"
        "INSERT INTO TBCargosConselho (ata, ano) VALUES ('1', '2024');"
        "INSERT INTO TBOficiais (Membro, CargoOficial, DataInicial, ata, CodigoMembro) VALUES "
        "('BETO SOUZA', 'PRESBÍTERO', '01/04/2024', '1', 2);"
        "INSERT INTO TBJunta (Ata, Ano) VALUES ('1', '2024')"));
    stored(MinuteBody::Council, 1, QDate(2024, 3, 3));
    const auto council = citationsByNumber(store, MinuteBody::Council);
    QStringList lines;
    for (const MinuteCitation& citation : council.at(1)) {
        lines << citationLine(citation);
    }
    EXPECT_EQ(lines.join(u'\n').toStdString(),
              "PROFISSÃO DE FÉ — ANA LIMA — 10/03/2024\n"
              "TRANSFERÊNCIA — BETO SOUZA — 11/03/2024\n"
              "COMPOSIÇÃO DO CONSELHO — 2024");
    // A number no minute bears is kept as typed, and reads as not recorded.
    const std::vector<int> recorded = recordedNumbers(store, MinuteBody::Council);
    ASSERT_TRUE(council.count(190));
    EXPECT_EQ(referenceLabel({council.at(190).front().typed,
                              std::count(recorded.begin(), recorded.end(), 190) > 0})
                  .toStdString(),
              "190 (não registrada)");
    // Reading citations leaves the typed values in TBMovimentos unchanged, including one that is
    // not a plain number.
    EXPECT_EQ(query(QStringLiteral("SELECT Ata FROM TBMovimentos WHERE Tipo = 'ADMISSÃO'")),
              "190;12/2009");
    EXPECT_EQ(
        citationLine(citationsByNumber(store, MinuteBody::Assembly).at(1).front()).toStdString(),
        "ELEIÇÃO DE PRESBÍTERO — BETO SOUZA — 01/04/2024");
    EXPECT_EQ(
        citationLine(citationsByNumber(store, MinuteBody::DeaconBoard).at(1).front()).toStdString(),
        "DIRETORIA DA JUNTA DIACONAL — 2024");
}

TEST_F(MinutesStoreTest, SearchByNumberDatesWordAndMemberCited) {
    run(
        QStringLiteral("INSERT INTO TBMembros (Membro, Ativo) VALUES ('ANA LIMA', 'SIM');"
                       "INSERT INTO TBMovimentos (CodigoMembro, Tipo, Data, Ata) VALUES "
                       "(1, 'PROFISSÃO DE FÉ', '10/03/2024', '2')"));
    stored(MinuteBody::Council, 1, QDate(2024, 1, 7), QStringLiteral("Reunião sobre a REFORMA."));
    stored(MinuteBody::Council, 2, QDate(2024, 3, 3), QStringLiteral("Eleição da diretoria."));
    stored(MinuteBody::Assembly, 1, QDate(2024, 3, 10), QStringLiteral("Eleicao de presbíteros."));
    // For each body, maps each minute number to the codes of the members cited in it. The index
    // searches these maps together with the minutes themselves.
    std::map<MinuteBody, std::map<int, std::set<qint64>>> cited;
    for (const MinuteBody body : minuteBodies()) {
        cited[body] = membersCited(citationsByNumber(store, body));
    }
    const MinutesIndex index(readMinutes(store), cited);
    // Renders each hit as the first letter of its body's name plus its number, for example "C2",
    // in the order search returns them.
    const auto found = [&index](const MinuteQuery& query) {
        QStringList names;
        for (const size_t at : index.search(query)) {
            names << bodyName(index.minutes()[at].body).left(1) +
                         QString::number(index.minutes()[at].number);
        }
        return names.join(u' ').toStdString();
    };
    // An empty query matches every minute. A number alone matches across bodies, and adding a body
    // narrows it to one.
    EXPECT_EQ(found({}), "A1 C1 C2");
    EXPECT_EQ(found({.number = 1}), "A1 C1");
    EXPECT_EQ(found({.body = MinuteBody::Council, .number = 1}), "C1");
    // The range from 1 to 5 March holds only council minute 2, of 3 March.
    EXPECT_EQ(found({.from = QDate(2024, 3, 1), .to = QDate(2024, 3, 5)}), "C2");
    // Case and accents aside, either way round.
    EXPECT_EQ(found({.word = QStringLiteral("eleição")}), "A1 C2");
    EXPECT_EQ(found({.word = QStringLiteral("reforma")}), "C1");
    // Member code 1 is cited only through the movement that points to council minute 2.
    EXPECT_EQ(found({.member = 1}), "C2");
    EXPECT_EQ(found({.word = QStringLiteral("nada disso")}), "");
}

// Replaces the name in any case ("Ana Lima" included) but leaves "JOANA LIMA" untouched even
// though it contains the name. It also rewrites approved minutes, leaves every other column
// unchanged, and the minute stays approved.
TEST_F(MinutesStoreTest, AnonymisingReplacesOnlyTheNameInMinuteTexts) {
    const QString text = QStringLiteral(
        "Recebida por profissão de fé a irmã Ana Lima.\nJOANA LIMA pediu transferência.");
    // Saves the minute as a draft, then approves it in a second save whose result is not checked.
    const Minute approved = [&] {
        Minute minute = stored(MinuteBody::Council, 1, QDate(2024, 1, 7), text);
        minute.status = Minute::kApproved;
        storeMinute(store, minute);
        return minute;
    }();
    stored(MinuteBody::Council, 2, QDate(2024, 2, 4), QStringLiteral("Sem nomes."));
    const std::string before = query(QStringLiteral(
        "SELECT Codigo, Orgao, Numero, Data, Situacao, Presidente FROM TBAtas ORDER BY Codigo"));
    {
        // The replacement runs inside a write unit and is committed before the texts are read.
        WriteUnit unit(store);
        replaceInMinuteTexts(store, QStringLiteral("ANA LIMA"),
                             QStringLiteral("MEMBRO ANONIMIZADO"));
        unit.commit();
    }
    EXPECT_EQ(query(QStringLiteral("SELECT Texto FROM TBAtas ORDER BY Codigo")),
              "Recebida por profissão de fé a irmã MEMBRO ANONIMIZADO.\nJOANA LIMA pediu "
              "transferência.;Sem nomes.");
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT Codigo, Orgao, Numero, Data, Situacao, Presidente FROM TBAtas ORDER BY "
                  "Codigo")),
              before);
    EXPECT_TRUE(readMinute(store, approved.code)->approved());
}

}  // namespace
}  // namespace velorina
