// Drop-down entries of members: namesakes are told apart, and a typed or chosen text finds
// the member it names.
#include "registers/member_choice.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

// One parameter of the suite: a label that names the case, the members fed in, and the labels
// expected back, one per member and in the same order.
struct EntriesCase {
    const char* label;
    std::vector<MemberFacts> members;
    QStringList labels;
};

// GoogleTest finds this overload by argument lookup, so a failing case prints by its label rather
// than as raw bytes.
void PrintTo(const EntriesCase& c, std::ostream* out) {
    *out << c.label;
}

class MemberEntries : public ::testing::TestWithParam<EntriesCase> {};

// Members are turned into entries and then into labels, so this checks both steps together.
TEST_P(MemberEntries, TellNamesakesApart) {
    EXPECT_EQ(entryLabels(memberEntries(GetParam().members)), GetParam().labels);
}

// The cases expect a trailing or leading space to be dropped from the label, a roll number ("Nº")
// before the key ("CÓD.") and the birth date added. JOSE stands alone while José, JOSÉ and josé
// are namesakes: case is set aside but accents count. The last two share Nº 12, so their keys are
// added too.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberEntries,
    ::testing::Values(EntriesCase{"OneBearerEach",
                                  {{1, QStringLiteral("ANA "), QStringLiteral("3"), {}, {}, {}},
                                   {2, QStringLiteral("JOSÉ"), QStringLiteral("4"), {}, {}, {}}},
                                  {QStringLiteral("ANA"), QStringLiteral("JOSÉ")}},
                      EntriesCase{
                          "RollAndBirth",
                          {{1, QStringLiteral("JOSÉ"), QStringLiteral("1.234"), QStringLiteral("5"),
                            QStringLiteral("MARÇO"), QStringLiteral("1970")},
                           {2, QStringLiteral("josé "), QString(), QStringLiteral("9"),
                            QStringLiteral("JULHO"), QStringLiteral("1988")}},
                          {QStringLiteral("JOSÉ (Nº 1.234, 5/MARÇO/1970)"),
                           QStringLiteral("josé (CÓD. 2, 9/JULHO/1988)")}},
                      EntriesCase{"NothingElseTellsThemApart",
                                  {{7, QStringLiteral("ANA"), {}, {}, {}, {}},
                                   {9, QStringLiteral("ANA"), {}, {}, {}, {}}},
                                  {QStringLiteral("ANA (CÓD. 7)"), QStringLiteral("ANA (CÓD. 9)")}},
                      EntriesCase{"CaseAsideAccentsCount",
                                  {{1, QStringLiteral("JOSE"), {}, {}, {}, {}},
                                   {2, QStringLiteral("José"), {}, {}, {}, {}},
                                   {3, QStringLiteral(" JOSÉ"), QStringLiteral("12"), {}, {}, {}},
                                   {4, QStringLiteral("josé"), QStringLiteral("12"), {}, {}, {}}},
                                  {QStringLiteral("JOSE"), QStringLiteral("José (CÓD. 2)"),
                                   QStringLiteral("JOSÉ (Nº 12, CÓD. 3)"),
                                   QStringLiteral("josé (Nº 12, CÓD. 4)")}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EntriesNamed, FindTheChosenEntryOrEveryMemberOfTheTypedName) {
    // These entries get the labels "JOSÉ (Nº 10)", "JOSÉ (Nº 25)" and "MARIA SILVA", with the
    // trailing space dropped.
    const std::vector<MemberEntry> entries =
        memberEntries({{1, QStringLiteral("JOSÉ"), QStringLiteral("10"), {}, {}, {}},
                       {2, QStringLiteral("JOSÉ"), QStringLiteral("25"), {}, {}, {}},
                       {3, QStringLiteral("MARIA SILVA "), {}, {}, {}, {}}});
    // The index names the chosen entry and the text matches its label, so only that entry is
    // returned.
    EXPECT_EQ(entriesNamed(entries, 1, QStringLiteral("JOSÉ (Nº 25)")), std::vector<size_t>{1});
    // With no chosen index (-1), the text is matched against the labels with case set aside.
    EXPECT_EQ(entriesNamed(entries, -1, QStringLiteral("josé (nº 25)")), std::vector<size_t>{1});
    // "JOSÉ" is not entry 0's label "JOSÉ (Nº 10)", so the text is taken as a typed name and both
    // JOSÉ entries come back.
    EXPECT_EQ(entriesNamed(entries, 0, QStringLiteral("JOSÉ")), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(entriesNamed(entries, 2, QStringLiteral("MARIA SILVA")), std::vector<size_t>{2});
    // The typed trailing space is dropped before matching, as it was from the stored name.
    EXPECT_EQ(entriesNamed(entries, -1, QStringLiteral("maria silva ")), std::vector<size_t>{2});
    EXPECT_TRUE(entriesNamed(entries, -1, QStringLiteral("PEDRO")).empty());
}

}  // namespace
}  // namespace velorina
