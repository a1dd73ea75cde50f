// The minutes book's rules with no database: numbering, the quorum, an approved minute's
// refusal, how a typed reference shows, the date order of each kind of movement, and the
// replacement of a name in a text.
#include "data/movement_history.h"
#include "minutes/minute.h"
#include "minutes/minute_date_order.h"
#include "minutes/minute_printing.h"
#include "minutes/quorum_rule.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

// The next number is the highest one plus 1, and 1 for an empty book.
TEST(MinuteNumbering, FollowsTheHighestNumberInUse) {
    EXPECT_EQ(nextMinuteNumber(std::vector<int>{}), 1);
    EXPECT_EQ(nextMinuteNumber(std::vector<int>{1, 2, 3}), 4);
    // A gap is not filled: the book goes on after its last minute.
    EXPECT_EQ(nextMinuteNumber(std::vector<int>{190, 3, 12}), 191);
}

// One row: a rule, the number of communicant members, and how many must be present.
struct QuorumCase {
    QuorumRule rule;
    int members;
    int required;
};

// Majority means more than half: 6→4 and 7→4, but 0 members need 0, not 1. A third rounds to the
// nearest whole member: 10 gives 3.33→3 and 11 gives 3.67→4. A minimum of 5 stays 5 even with only
// 3 members, so such a quorum can never be met.
TEST(QuorumRuleTest, RequiredPresentOfEachRule) {
    const QuorumRule majority{};
    // Designated initializers set only the named fields. The others keep their defaults.
    const QuorumRule third{.kind = QuorumRule::Kind::Fraction, .numerator = 1, .denominator = 3};
    const QuorumRule five{.kind = QuorumRule::Kind::Minimum, .minimum = 5};
    const QuorumCase cases[] = {
        {majority, 0, 0},
        {majority, 1, 1},
        {majority, 6, 4},
        {majority, 7, 4},
        // A third of the communicant members, to the nearest whole one.
        {third, 0, 0},
        {third, 10, 3},
        {third, 11, 4},
        {third, 12, 4},
        {five, 3, 5},
        {five, 40, 5},
    };
    for (const QuorumCase& c : cases) {
        // quorumRuleWords describes the rule in a failure message, so the failing case can be
        // named.
        EXPECT_EQ(quorumRequired(c.rule, c.members), c.required)
            << quorumRuleWords(c.rule).toStdString() << " of " << c.members;
    }
    // The arguments are the rule, the members and the present. With 7 members, 4 present meets the
    // quorum and 3 does not.
    EXPECT_TRUE(quorumMet(majority, 7, 4));
    EXPECT_FALSE(quorumMet(majority, 7, 3));
}

TEST(QuorumRuleTest, DefaultsAreTheCouncilsMajorityAndTheAssemblysThird) {
    EXPECT_EQ(defaultQuorumRule(MinuteBody::Council).kind, QuorumRule::Kind::Majority);
    EXPECT_EQ(defaultQuorumRule(MinuteBody::DeaconBoard).kind, QuorumRule::Kind::Majority);
    const QuorumRule assembly = defaultQuorumRule(MinuteBody::Assembly);
    // The assembly's rule gives 4 of 12, the same as the one-third case above.
    EXPECT_EQ(quorumRequired(assembly, 12), 4);
}

TEST(QuorumRuleTest, StoredRulesReadBackAndNonsenseIsRefused) {
    for (const QuorumRule& rule :
         {QuorumRule{}, QuorumRule{.kind = QuorumRule::Kind::Minimum, .minimum = 5},
          QuorumRule{.kind = QuorumRule::Kind::Fraction, .numerator = 2, .denominator = 3}}) {
        // Each rule written out as kind text and value text must read back equal to itself.
        EXPECT_EQ(readQuorumRule(ruleKindText(rule), ruleValueText(rule)), rule);
    }
    // These are refused: a minimum in words, a fraction above one, a zero denominator, a fraction
    // without a slash, an unknown kind and a negative minimum.
    for (const auto& [kind, value] :
         {std::pair{"MINIMO", "cinco"}, std::pair{"FRACAO", "3/2"}, std::pair{"FRACAO", "1/0"},
          std::pair{"FRACAO", "1"}, std::pair{"QUALQUER", ""}, std::pair{"MINIMO", "-1"}}) {
        EXPECT_FALSE(readQuorumRule(QString::fromUtf8(kind), QString::fromUtf8(value)))
            << kind << " " << value;
    }
}

TEST(ApprovedMinute, RefusesEditsAndADraftTakesThem) {
    Minute minute;
    minute.number = 12;
    minute.date = QDate(2024, 3, 5);
    // A minute left at its default status may still be edited, so no refusal text is returned.
    EXPECT_TRUE(editRefusal(minute).isEmpty());
    minute.status = Minute::kApproved;
    // The refusal gives the number, the body and the date as dd/MM/yyyy, and points to a new
    // minute as the way to correct it.
    EXPECT_EQ(editRefusal(minute).toStdString(),
              "A Ata nº 12 do Conselho, de 05/03/2024 já foi aprovada e não pode ser alterada. "
              "Para corrigi-la, registre uma nova ata que se refira a ela.");
}

TEST(MinuteReferenceTest, TypedNumbersAreKeptAndTheUnrecordedMarked) {
    // The pair holds the typed text and whether it is a recorded minute. Blanks are trimmed, only
    // unrecorded references are marked, and an empty reference stays empty.
    EXPECT_EQ(referenceLabel({QStringLiteral("190"), true}).toStdString(), "190");
    EXPECT_EQ(referenceLabel({QStringLiteral(" 190 "), false}).toStdString(),
              "190 (não registrada)");
    EXPECT_EQ(referenceLabel({QStringLiteral("12/2019"), false}).toStdString(),
              "12/2019 (não registrada)");
    EXPECT_EQ(referenceLabel({QString(), false}).toStdString(), "");
    // Only a whole positive number counts, so " 190 " gives 190 while "12/2019" and "-3" give 0.
    EXPECT_EQ(referencedNumber(QStringLiteral(" 190 ")), 190);
    EXPECT_EQ(referencedNumber(QStringLiteral("12/2019")), 0);
    EXPECT_EQ(referencedNumber(QStringLiteral("-3")), 0);
}

struct OrderCase {
    QString kind;
    QDate minute;
    bool warned;
};

// With a decision on 10/05, a minute on 01/05 or 10/05 is fine for every kind listed, and only one
// on 20/05 warns.
TEST(MinuteDateOrder, EachKindOfMovementWarnsOnTheUnusualSide) {
    const QDate decided(2024, 5, 10);
    const QDate before(2024, 5, 1);
    const QDate after(2024, 5, 20);
    std::vector<OrderCase> cases;
    for (const QString& kind :
         {history::kAdmission, history::kProfession, history::kTransfer, history::kExclusion,
          history::kSeparateRoll, history::kExclusionFromSeparateRoll, history::kReactivation,
          history::kDiscipline, history::kRestoration, QStringLiteral("ELEIÇÃO"),
          QStringLiteral("CONSELHO"), QStringLiteral("JUNTA DIACONAL")}) {
        cases.push_back({kind, before, false});
        cases.push_back({kind, decided, false});
        cases.push_back({kind, after, true});
    }
    // A death is recorded after it happened.
    cases.push_back({history::kDeath, before, true});
    // A death is the reverse: only a minute from before it warns.
    cases.push_back({history::kDeath, decided, false});
    cases.push_back({history::kDeath, after, false});
    for (const OrderCase& c : cases) {
        // The 7 is the minute number, and it shows up in the warning text.
        const QString warning = minuteDateWarning(c.kind, decided, 7, c.minute);
        EXPECT_EQ(!warning.isEmpty(), c.warned)
            << c.kind.toStdString() << " " << c.minute.toString().toStdString();
    }
    EXPECT_EQ(minuteDateWarning(history::kProfession, decided, 7, after).toStdString(),
              "A ata nº 7 é de 20/05/2024, depois da data informada (10/05/2024). A ata "
              "normalmente vem antes ou no mesmo dia do que ela decidiu.");
    EXPECT_EQ(minuteDateWarning(history::kDeath, decided, 7, before).toStdString(),
              "A ata nº 7 é de 01/05/2024, antes do falecimento (10/05/2024). O falecimento "
              "normalmente é registrado em ata depois de ocorrido.");
    // With no decision date there is nothing to compare, so no warning is given.
    EXPECT_TRUE(minuteDateWarning(history::kProfession, QDate(), 7, after).isEmpty());
}

TEST(NameReplacement, OnlyTheWholeNameChanges) {
    const QString text = QStringLiteral(
        "Recebido por profissão de fé Ana Lima.\nJOANA LIMA e ANA LIMAS foram visitadas; "
        "ana  lima assinou.");
    // The match ignores letter case and the width of the blanks ("ana  lima"), but takes whole
    // words only, so JOANA LIMA and ANA LIMAS stay.
    EXPECT_EQ(replaceName(text, QStringLiteral("ANA LIMA"), QStringLiteral("MEMBRO ANONIMIZADO"))
                  .toStdString(),
              "Recebido por profissão de fé MEMBRO ANONIMIZADO.\nJOANA LIMA e ANA LIMAS foram "
              "visitadas; MEMBRO ANONIMIZADO assinou.");
    // A name made only of blanks changes nothing.
    EXPECT_EQ(replaceName(text, QStringLiteral("  "), QStringLiteral("X")), text);
}

TEST(MinutePrintingLines, WrapsParagraphsAtBlanks) {
    // At width 7, "um dois" fills a line exactly, "tres" moves down, and the empty paragraph stays
    // as an empty line.
    EXPECT_EQ(bookLines(QStringLiteral("um dois tres\n\nquatro"), 7),
              (QStringList{QStringLiteral("um dois"), QStringLiteral("tres"), QString(),
                           QStringLiteral("quatro")}));
    // A word longer than the width is cut into pieces of that width: abcd, efgh, ij.
    EXPECT_EQ(bookLines(QStringLiteral("abcdefghij"), 4),
              (QStringList{QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}));
}

}  // namespace
}  // namespace velorina
