/*
 * Tests FieldBehaviour as a pure model with no widgets. Each test drives one of its entry points
 * on a FieldState of text, caret and forward selection length: keyPressed, pasted, focusIn and
 * focusOut together with fieldMask, and textChanged. Typing cases feed each key the state left by
 * the key before, so a case traces a whole sequence of edits. The other tests are tables of single
 * calls, each checked against a stated outcome.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "registers/field_behaviour.h"

namespace velorina {

// Declared in velorina, outside the anonymous namespace, so gtest finds it by argument-dependent
// lookup for FieldState and prints states in failures.
void PrintTo(const FieldState& field, std::ostream* out) {
    *out << '"' << field.text.toStdString() << "\" caret " << field.caret << " selection "
         << field.selectionLength;
}

namespace {

using namespace Qt::Literals::StringLiterals;

// Resolved to the start text's length when the start state is built.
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
};

void PrintTo(const TypingCase& row, std::ostream* out) {
    *out << row.name;
}

// Each case runs keys through the model alone, with no widget.
class FieldTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(FieldTyping, ShowsTheText) {
    const TypingCase& row = GetParam();
    const FieldBehaviour behaviour(row.kind);
    const int length = static_cast<int>(row.start.size());
    // A whole-text selection runs forward from the caret, so every selectAll case starts with
    // caret 0.
    FieldState field{row.start, row.startCaret == kAtEnd ? length : row.startCaret,
                     row.selectAll ? length : 0};
    for (const QChar key : row.keys) {
        // Only the state is carried to the next key; the handled and background flags are ignored
        // here.
        field = behaviour.keyPressed(field, key).state;
    }
    EXPECT_EQ(field, row.expected);
}

using K = FieldKind;

// Worked traces: in "(81)99222-4444" with the caret at 10, just past the hyphen, Backspace takes
// the '2' before it. The ten digits left are laid out as "(81)9922-4444", with the caret at 8
// after "9922". With the caret at 4, after ')', Backspace takes the '1', giving "(89)9222-4444"
// with the caret at 2. A '9' at position 4 of "(81)3222-444" makes ten digits, "(81)9322-2444",
// with the caret at 5. Extra digits beyond the longest mask are dropped, and the comma is kept in
// the text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldTyping,
    testing::Values(
        // With the area code: ten digits are a landline, eleven a mobile, in either field.
        TypingCase{"FullPhoneTenDigits",
                   K::FullPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"1234567890"_s,
                   {u"(12)3456-7890"_s, 13, 0}},
        TypingCase{"FullPhoneElevenDigits",
                   K::FullPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"81992224444"_s,
                   {u"(81)99222-4444"_s, 14, 0}},
        TypingCase{"FullPhoneTakesNoTwelfthDigit",
                   K::FullPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"819922244445"_s,
                   {u"(81)99222-4444"_s, 14, 0}},
        TypingCase{"FullMobileElevenDigits",
                   K::FullMobile,
                   u""_s,
                   kAtEnd,
                   false,
                   u"12345678901"_s,
                   {u"(12)34567-8901"_s, 14, 0}},
        TypingCase{"FullMobileTenDigits",
                   K::FullMobile,
                   u""_s,
                   kAtEnd,
                   false,
                   u"8132224444"_s,
                   {u"(81)3222-4444"_s, 13, 0}},
        TypingCase{"FullPhoneAsFarAsTyped",
                   K::FullPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"81322"_s,
                   {u"(81)322"_s, 7, 0}},
        // Without it: eight or nine digits.
        TypingCase{"ShortPhoneEightDigits",
                   K::ShortPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"12345678"_s,
                   {u"1234-5678"_s, 9, 0}},
        TypingCase{"ShortPhoneNineDigits",
                   K::ShortPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"1234567890"_s,
                   {u"12345-6789"_s, 10, 0}},
        TypingCase{"ShortMobileNineDigits",
                   K::ShortMobile,
                   u""_s,
                   kAtEnd,
                   false,
                   u"123456789"_s,
                   {u"12345-6789"_s, 10, 0}},
        TypingCase{"ShortMobileEightDigits",
                   K::ShortMobile,
                   u""_s,
                   kAtEnd,
                   false,
                   u"12345678"_s,
                   {u"1234-5678"_s, 9, 0}},
        TypingCase{"AreaCodeTwoDigitsInParentheses",
                   K::AreaCode,
                   u""_s,
                   kAtEnd,
                   false,
                   u"11"_s,
                   {u"(11)"_s, 4, 0}},
        TypingCase{"AreaCodeTakesNoThirdDigit",
                   K::AreaCode,
                   u""_s,
                   kAtEnd,
                   false,
                   u"1134"_s,
                   {u"(11)"_s, 4, 0}},
        TypingCase{
            "AreaCodeTypedOver", K::AreaCode, u"(12)"_s, 0, true, u"34"_s, {u"(34)"_s, 4, 0}},
        TypingCase{
            "AreaCodeBackspaces", K::AreaCode, u"(12)"_s, kAtEnd, false, u"\b\b"_s, {u""_s, 0, 0}},
        // Backspace takes the digit before the caret, wherever it stands, and nothing more.
        TypingCase{"BackspaceAtTheEnd",
                   K::FullMobile,
                   u"(81)99222-4444"_s,
                   kAtEnd,
                   false,
                   u"\b"_s,
                   {u"(81)9922-2444"_s, 13, 0}},
        TypingCase{"BackspaceAfterTheHyphen",
                   K::FullMobile,
                   u"(81)99222-4444"_s,
                   10,
                   false,
                   u"\b"_s,
                   {u"(81)9922-4444"_s, 8, 0}},
        TypingCase{"BackspaceBeforeTheHyphen",
                   K::FullPhone,
                   u"(81)3222-4444"_s,
                   8,
                   false,
                   u"\b"_s,
                   {u"(81)3224-444"_s, 7, 0}},
        TypingCase{"BackspaceAfterTheAreaCode",
                   K::FullMobile,
                   u"(81)99222-4444"_s,
                   4,
                   false,
                   u"\b"_s,
                   {u"(89)9222-4444"_s, 2, 0}},
        TypingCase{"BackspaceAtTheStart",
                   K::FullPhone,
                   u"(81)3222-4444"_s,
                   0,
                   false,
                   u"\b"_s,
                   {u"(81)3222-4444"_s, 0, 0}},
        TypingCase{"BackspaceInAShortNumber",
                   K::ShortPhone,
                   u"1234-5678"_s,
                   5,
                   false,
                   u"\b"_s,
                   {u"1235-678"_s, 3, 0}},
        TypingCase{"BackspaceEmptiesTheField",
                   K::FullMobile,
                   u"(81)99222-4444"_s,
                   kAtEnd,
                   false,
                   u"\b\b\b\b\b\b\b\b\b\b\b\b"_s,
                   {u""_s, 0, 0}},
        TypingCase{"BackspaceDeletesTheSelection",
                   K::ShortMobile,
                   u"123"_s,
                   0,
                   true,
                   u"\b"_s,
                   {u""_s, 0, 0}},
        TypingCase{"DigitInTheMiddle",
                   K::FullPhone,
                   u"(81)3222-444"_s,
                   4,
                   false,
                   u"9"_s,
                   {u"(81)9322-2444"_s, 5, 0}},
        TypingCase{"KeyReplacesTheSelection",
                   K::FullPhone,
                   u"(12)3456-7890"_s,
                   0,
                   true,
                   u"9"_s,
                   {u"(9"_s, 2, 0}},
        TypingCase{"LetterRefusedCommaAccepted",
                   K::ShortPhone,
                   u""_s,
                   kAtEnd,
                   false,
                   u"1a,2"_s,
                   {u"1,2"_s, 3, 0}},
        // A stored text that fits no mask is edited as it stands.
        TypingCase{"TextFittingNoMaskEditedAsItStands",
                   K::FullPhone,
                   u"RAMAL 12"_s,
                   kAtEnd,
                   false,
                   u"3\b\b"_s,
                   {u"RAMAL 1"_s, 7, 0}},
        TypingCase{"PostalCodeTakesAnything",
                   K::PostalCode,
                   u""_s,
                   kAtEnd,
                   false,
                   u"12345678ab,-"_s,
                   {u"12345678ab,-"_s, 12, 0}},
        TypingCase{"UpperCaseTyped",
                   K::UpperCase,
                   u""_s,
                   kAtEnd,
                   false,
                   u"jose da silva"_s,
                   {u"JOSE DA SILVA"_s, 13, 0}},
        TypingCase{"UpperCaseEditedInTheMiddle",
                   K::UpperCase,
                   u"MAIA"_s,
                   2,
                   false,
                   u"r"_s,
                   {u"MARIA"_s, 3, 0}},
        TypingCase{"LowerCaseTyped", K::LowerCase, u"Sao"_s, 1, false, u"X"_s, {u"sxao"_s, 2, 0}}),
    [](const testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

// Three outcomes: digits and Backspace are handled, change the state and whiten the background.
// The comma and the clipboard keys are not handled, so they are left to the editor. Every other
// key, whether letter, punctuation, space, non-ASCII character or control code, is handled but
// changes nothing, so it is swallowed.
TEST(FieldKeyFilter, RefusesAllButDigitsCommaAndClipboardKeys) {
    const FieldBehaviour phone(K::FullMobile);
    const FieldState field{u"(1"_s, 2, 0};
    for (const char16_t key : {u'0', u'9', FieldKey::Backspace}) {
        const KeyOutcome outcome = phone.keyPressed(field, QChar(key));
        EXPECT_TRUE(outcome.handled) << "key code " << int(key);
        EXPECT_NE(outcome.state, field) << "key code " << int(key);
        EXPECT_TRUE(outcome.whiteBackground) << "key code " << int(key);
    }
    for (const char16_t key :
         {u',', FieldKey::CtrlC, FieldKey::CtrlV, FieldKey::CtrlW, FieldKey::CtrlX}) {
        EXPECT_FALSE(phone.keyPressed(field, QChar(key)).handled) << "key code " << int(key);
    }
    for (const char16_t key :
         {u'a', u'.', u'-', u' ', u'(', u'\u00b2', char16_t(1), u'\r', char16_t(26)}) {
        const KeyOutcome outcome = phone.keyPressed(field, QChar(key));
        EXPECT_TRUE(outcome.handled) << "key code " << int(key);
        EXPECT_EQ(outcome.state, field) << "key code " << int(key);
    }
}

// A value means the clipboard's digits were inserted as if typed, replacing any selection. Pasting
// "3222-4444" over a fully selected "(81)" gives eight digits, "(32)2244-44", with the caret at
// 11. Pasting "56789" after "1234" makes nine digits, "12345-6789". std::nullopt leaves the paste
// to the editor: no digits, an empty clipboard, a field fitting no mask, or a postal code.
TEST(FieldPaste, DigitsGoInAsTypedOnesAndOtherTextIsLeftToTheEditor) {
    const struct {
        FieldKind kind;
        FieldState field;
        QString clipboard;
        std::optional<FieldState> expected;
    } rows[] = {
        {K::FullMobile, {}, u"(81) 99988-7766"_s, FieldState{u"(81)99988-7766"_s, 14, 0}},
        {K::FullPhone, {}, u"81.3222.4444"_s, FieldState{u"(81)3222-4444"_s, 13, 0}},
        // No more digits than the field takes.
        {K::FullMobile, {}, u"8199988776612"_s, FieldState{u"(81)99988-7766"_s, 14, 0}},
        {K::ShortPhone, {u"1234"_s, 4, 0}, u"56789"_s, FieldState{u"12345-6789"_s, 10, 0}},
        {K::AreaCode, {u"(  )"_s, 0, 4}, u"81"_s, FieldState{u"(81)"_s, 4, 0}},
        {K::FullPhone, {u"(81)"_s, 0, 4}, u"3222-4444"_s, FieldState{u"(32)2244-44"_s, 11, 0}},
        // Letters are pasted as they stand, and nothing is laid out in a field that fits no mask.
        {K::FullMobile, {}, u"abc"_s, std::nullopt},
        {K::FullMobile, {}, u""_s, std::nullopt},
        {K::FullMobile, {u"RAMAL"_s, 5, 0}, u"12"_s, std::nullopt},
        {K::PostalCode, {}, u"12345678"_s, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.clipboard.toStdString() + " into " + row.field.text.toStdString());
        EXPECT_EQ(FieldBehaviour(row.kind).pasted(row.field, row.clipboard), row.expected);
    }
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
    // Every kind here empties its exact mask on focus and puts it back when left empty. The postal
    // code alone neither selects nor resets colours.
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

// These kinds have no mask, so focus changes leave the text and the colours alone.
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

// An area code wraps exactly two bare digits in parentheses, with the caret at 4. Any other text
// is left as it is, and so is a full phone's "12". The case kinds convert the letters but keep the
// caret and selection, and only they ask for a white background in these rows.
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
        {FieldKind::AreaCode, {u"(1"_s, 2, 0}, {u"(1"_s, 2, 0}, false},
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
