#include <gtest/gtest.h>

#include <vector>

#include "registers/field_behaviour.h"

namespace velorina {

void PrintTo(const FieldState& field, std::ostream* out) {
    *out << '"' << field.text.toStdString() << "\" caret " << field.caret << " selection "
         << field.selectionLength;
}

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kAtEnd = -1;

// Keys typed one after another into a field; "\b" stands for Backspace.
struct TypingCase {
    const char* name;
    FieldKind kind;
    QString start;
    int startCaret;  // kAtEnd: after the last character
    bool selectAll;  // the whole start text selected, as after gaining the focus
    QString keys;
    FieldState expected;
    std::vector<int> focusMovesAt;  // 1-based numbers of the keys that moved the focus on
};

void PrintTo(const TypingCase& row, std::ostream* out) {
    *out << row.name;
}

class FieldTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(FieldTyping, ShowsTheTextAndMovesTheFocusOn) {
    const TypingCase& row = GetParam();
    const FieldBehaviour behaviour(row.kind);
    const int length = static_cast<int>(row.start.size());
    FieldState field{row.start, row.startCaret == kAtEnd ? length : row.startCaret,
                     row.selectAll ? length : 0};
    std::vector<int> focusMovesAt;
    for (int i = 0; i < row.keys.size(); ++i) {
        const KeyOutcome outcome = behaviour.keyPressed(field, row.keys[i]);
        field = outcome.state;
        if (outcome.moveFocus) {
            focusMovesAt.push_back(i + 1);
        }
    }
    EXPECT_EQ(field, row.expected);
    EXPECT_EQ(focusMovesAt, row.focusMovesAt);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldTyping,
    testing::Values(
        TypingCase{"FullPhoneTenDigits",
                   FieldKind::FullPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"1234567890"_s,
                   {u"(12)3456-7890"_s, 13, 0},
                   {10}},
        TypingCase{"FullMobileElevenDigits",
                   FieldKind::FullMobile,
                   u""_s,
                   kAtEnd,
                   false,
                   u"12345678901"_s,
                   {u"(12)34567-8901"_s, 14, 0},
                   {11}},
        TypingCase{"ShortPhoneEightDigits",
                   FieldKind::ShortPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"12345678"_s,
                   {u"1234-5678"_s, 9, 0},
                   {8}},
        TypingCase{"ShortMobileNineDigits",
                   FieldKind::ShortMobile,
                   u""_s,
                   kAtEnd,
                   false,
                   u"123456789"_s,
                   {u"12345-6789"_s, 10, 0},
                   {9}},
        // The second digit completes the area code and moves the focus on.
        TypingCase{"AreaCodeTwoDigitsInParentheses",
                   FieldKind::AreaCode,
                   u""_s,
                   kAtEnd,
                   false,
                   u"11"_s,
                   {u"(11)"_s, 4, 0},
                   {2}},
        TypingCase{"AreaCodeTakesNoThirdDigit",
                   FieldKind::AreaCode,
                   u""_s,
                   kAtEnd,
                   false,
                   u"1134"_s,
                   {u"(11)"_s, 4, 0},
                   {2, 3, 4}},
        TypingCase{"AreaCodeSetWithTwoDigitsTakesNoMore",
                   FieldKind::AreaCode,
                   u"12"_s,
                   kAtEnd,
                   false,
                   u"3"_s,
                   {u"12"_s, 2, 0},
                   {1}},
        // Selected as the focus comes in, a whole area code is typed over.
        TypingCase{"AreaCodeTypedOver",
                   FieldKind::AreaCode,
                   u"(12)"_s,
                   0,
                   true,
                   u"34"_s,
                   {u"(34)"_s, 4, 0},
                   {2}},
        // Backspace after a whole area code takes its last digit away, then the first.
        TypingCase{"AreaCodeBackspaces",
                   FieldKind::AreaCode,
                   u"(12)"_s,
                   kAtEnd,
                   false,
                   u"\b\b"_s,
                   {u""_s, 0, 0},
                   {}},
        TypingCase{"LetterSwallowedCommaAccepted",
                   FieldKind::ShortPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"1a,2"_s,
                   {u"1,2"_s, 3, 0},
                   {}},
        TypingCase{"SwallowedKeyStillAppendsTheHyphen",
                   FieldKind::ShortPhone,
                   u"1234"_s,
                   kAtEnd,
                   false,
                   u"x"_s,
                   {u"1234-"_s, 5, 0},
                   {}},
        TypingCase{"SwallowedKeyStillMovesTheFocus",
                   FieldKind::FullPhone,
                   u"(12)3456-789"_s,
                   kAtEnd,
                   false,
                   u"x"_s,
                   {u"(12)3456-789"_s, 12, 0},
                   {1}},
        // The hyphen goes in and the caret to the end first; Backspace then takes it away.
        TypingCase{"BackspaceAtFourCharacters",
                   FieldKind::ShortPhone,
                   u"1234"_s,
                   1,
                   false,
                   u"\b"_s,
                   {u"1234"_s, 4, 0},
                   {}},
        TypingCase{"SeparatorPutsTheCaretAtTheEnd",
                   FieldKind::FullPhone,
                   u"12"_s,
                   1,
                   false,
                   u"3"_s,
                   {u"(12)3"_s, 5, 0},
                   {}},
        TypingCase{"KeyReplacesTheSelection",
                   FieldKind::FullPhone,
                   u"(12)3456-7890"_s,
                   0,
                   true,
                   u"9"_s,
                   {u"9"_s, 1, 0},
                   {}},
        TypingCase{"SeparatorDropsTheSelection",
                   FieldKind::ShortPhone,
                   u"1234"_s,
                   0,
                   true,
                   u"5"_s,
                   {u"1234-5"_s, 6, 0},
                   {}},
        TypingCase{"BackspaceDeletesTheSelection",
                   FieldKind::ShortMobile,
                   u"123"_s,
                   0,
                   true,
                   u"\b"_s,
                   {u""_s, 0, 0},
                   {}},
        TypingCase{"PostalCodeTakesAnything",
                   FieldKind::PostalCode,
                   u""_s,
                   kAtEnd,
                   false,
                   u"12345678ab,-"_s,
                   {u"12345678ab,-"_s, 12, 0},
                   {}},
        TypingCase{"UpperCaseTyped",
                   FieldKind::UpperCase,
                   u""_s,
                   kAtEnd,
                   false,
                   u"jose da silva"_s,
                   {u"JOSE DA SILVA"_s, 13, 0},
                   {}},
        TypingCase{"UpperCaseEditedInTheMiddle",
                   FieldKind::UpperCase,
                   u"MAIA"_s,
                   2,
                   false,
                   u"r"_s,
                   {u"MARIA"_s, 3, 0},
                   {}},
        TypingCase{"LowerCaseTyped",
                   FieldKind::LowerCase,
                   u"Sao"_s,
                   1,
                   false,
                   u"X"_s,
                   {u"sxao"_s, 2, 0},
                   {}}),
    [](const testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

TEST(FieldKeyFilter, LetsThroughDigitsCommaAndClipboardKeysOnly) {
    const FieldBehaviour phone(FieldKind::FullMobile);
    const FieldState field{u"1"_s, 1, 0};
    for (const char16_t key : {u'0', u'9', u',', FieldKey::CtrlC, FieldKey::Backspace,
                               FieldKey::CtrlV, FieldKey::CtrlW, FieldKey::CtrlX}) {
        const KeyOutcome outcome = phone.keyPressed(field, QChar(key));
        EXPECT_FALSE(outcome.swallowed) << "key code " << int(key);
        EXPECT_TRUE(outcome.whiteBackground) << "key code " << int(key);
    }
    for (const char16_t key :
         {u'a', u'.', u'-', u' ', u'(', u'\u00b2', char16_t(1), u'\r', char16_t(26)}) {
        EXPECT_TRUE(phone.keyPressed(field, QChar(key)).swallowed) << "key code " << int(key);
    }
}

TEST(FieldKeyFilter, ClipboardKeysAreLeftToTheEditorAndPastedTextStays) {
    for (const FieldKind kind : {FieldKind::AreaCode, FieldKind::ShortPhone, FieldKind::ShortMobile,
                                 FieldKind::FullPhone, FieldKind::FullMobile}) {
        const FieldBehaviour behaviour(kind);
        const FieldState empty;
        EXPECT_EQ(behaviour.keyPressed(empty, QChar(FieldKey::CtrlV)).state, empty);

        const FieldState pasted{u"abc"_s, 3, 0};
        EXPECT_EQ(behaviour.textChanged(pasted).state, pasted);
        // Typing after the paste goes on from the pasted text.
        EXPECT_EQ(behaviour.keyPressed(pasted, u'1').state.text, u"abc1"_s);
    }
}

TEST(FieldKeyFilter, BackspaceAtFourCharactersAppendsTheHyphenBeforeDeleting) {
    const KeyOutcome outcome =
        FieldBehaviour(FieldKind::ShortPhone).keyPressed({u"1234"_s, 4, 0}, FieldKey::Backspace);
    EXPECT_EQ(outcome.beforeKey, (FieldState{u"1234-"_s, 5, 0}));
    EXPECT_EQ(outcome.state, (FieldState{u"1234"_s, 4, 0}));
    EXPECT_FALSE(outcome.swallowed);
}

TEST(FieldFocus, MaskedFieldsEmptyTheirMaskOnFocusAndRestoreItWhenLeftEmpty) {
    const struct {
        FieldKind kind;
        QString mask;
        bool selectsAndResetsColours;
    } rows[] = {
        {FieldKind::AreaCode, u"(  )"_s, true},
        {FieldKind::ShortPhone, u"____-____"_s, true},
        {FieldKind::ShortMobile, u"_____-____"_s, true},
        {FieldKind::FullPhone, u"(__)____-____"_s, true},
        {FieldKind::FullMobile, u"(__)_____-____"_s, true},
        {FieldKind::PostalCode, u"__.___-___"_s, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mask.toStdString());
        const FieldBehaviour behaviour(row.kind);
        EXPECT_EQ(fieldMask(row.kind), row.mask);

        const FocusInOutcome entering = behaviour.focusIn(row.mask);
        EXPECT_EQ(entering.text, u""_s);
        EXPECT_EQ(entering.selectAll, row.selectsAndResetsColours);
        EXPECT_EQ(entering.resetColours, row.selectsAndResetsColours);
        EXPECT_EQ(behaviour.focusIn(u"12"_s).text, u"12"_s);
        // Only the exact mask is emptied.
        EXPECT_EQ(behaviour.focusIn(row.mask + u'1').text, row.mask + u'1');

        EXPECT_EQ(behaviour.focusOut(u""_s), row.mask);
        EXPECT_EQ(behaviour.focusOut(u"12"_s), u"12"_s);
    }
}

TEST(FieldFocus, CaseFieldsIgnoreTheFocus) {
    for (const FieldKind kind : {FieldKind::UpperCase, FieldKind::LowerCase}) {
        const FieldBehaviour behaviour(kind);
        const FocusInOutcome entering = behaviour.focusIn(u""_s);
        EXPECT_EQ(entering.text, u""_s);
        EXPECT_FALSE(entering.selectAll);
        EXPECT_FALSE(entering.resetColours);
        EXPECT_EQ(behaviour.focusOut(u""_s), u""_s);
    }
}

TEST(FieldTextChange, AppliesTheRuleOfEachKind) {
    const struct {
        FieldKind kind;
        FieldState before;
        FieldState after;
        bool whiteBackground;
    } rows[] = {
        {FieldKind::AreaCode, {u"12"_s, 0, 0}, {u"(12)"_s, 4, 0}, false},
        {FieldKind::AreaCode, {u"1"_s, 1, 0}, {u"1"_s, 1, 0}, false},
        {FieldKind::AreaCode, {u"(12)3"_s, 5, 0}, {u"(12)3"_s, 5, 0}, false},
        {FieldKind::FullPhone, {u"12"_s, 2, 0}, {u"12"_s, 2, 0}, false},
        {FieldKind::UpperCase, {u"joão da silva"_s, 4, 0}, {u"JOÃO DA SILVA"_s, 4, 0}, true},
        // A selection (an inline completion, say) survives the change of case.
        {FieldKind::UpperCase, {u"MARiana"_s, 3, 4}, {u"MARIANA"_s, 3, 4}, true},
        {FieldKind::LowerCase, {u"SÃO Paulo"_s, 3, 0}, {u"são paulo"_s, 3, 0}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before.text.toStdString());
        const TextChangeOutcome outcome = FieldBehaviour(row.kind).textChanged(row.before);
        EXPECT_EQ(outcome.state, row.after);
        EXPECT_EQ(outcome.whiteBackground, row.whiteBackground);
    }
}

}  // namespace
}  // namespace velorina
