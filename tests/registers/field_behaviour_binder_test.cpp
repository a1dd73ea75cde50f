/*
 * Binds FieldBehaviour to real Qt widgets through attachFieldBehaviour and checks the widgets
 * against the pure model. Real key clicks, pastes and focus changes are sent, and text, caret,
 * selection, palette and focus are compared. The parameterised test moves the model one key ahead
 * and then sends the same key to the line edit, so the two must agree after every key.
 * attachFieldBehaviours binds fields by their object names for a named screen and returns the
 * names it could not bind. The last test covers keepControlCharactersOut, which filters control
 * characters from text widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "registers/field_behaviour.h"
#include "ui/control_character_filter.h"
#include "ui/field_behaviour_binder.h"

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

// What the line edit shows, in the terms of the field behaviours: a selection runs from the
// caret forward.
FieldState shown(const QLineEdit& editor) {
    return {editor.text(), editor.cursorPosition(), static_cast<int>(editor.selectionLength())};
}

// Formats a state for failure messages in the same words as PrintTo.
std::string describe(const FieldState& field) {
    return '"' + field.text.toStdString() + "\" caret " + std::to_string(field.caret) +
           " selection " + std::to_string(field.selectionLength);
}

// The model's Backspace code becomes a real Backspace key. Other keys are sent through toLatin1,
// which is enough for the ASCII keys in every case here.
void typeKey(QLineEdit* editor, QChar key) {
    if (key == QChar(FieldKey::Backspace)) {
        QTest::keyClick(editor, Qt::Key_Backspace);
    } else {
        QTest::keyClick(editor, key.toLatin1());
    }
}

// A field in an active window beside another field.
class BoundField : public testing::Test {
  protected:
    void SetUp() override {
        field->setObjectName(u"txttelefone"_s);
        next->setObjectName(u"txtcelular"_s);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The window gives its first field the focus; start outside the field under test.
        focus(next);
    }

    // Fails the test if the widget could not be bound to the kind.
    void bind(FieldKind kind) { ASSERT_TRUE(attachFieldBehaviour(field, kind)); }

    void focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget) << widget->objectName().toStdString();
    }

    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QLineEdit* next = new QLineEdit(&window);
};

TEST_F(BoundField, AFullPhoneKeepsEveryDigitAndTheFocus) {
    bind(FieldKind::FullPhone);
    // Unfocused, the field shows the mask; gaining focus empties it.
    EXPECT_EQ(field->text(), u"(__)____-____"_s);
    focus(field);
    EXPECT_EQ(field->text(), u""_s);
    // Text in the other field that must survive, proving keys never spill into it or move the
    // focus there.
    next->setText(u"(81)99999-0000"_s);

    QTest::keyClicks(field, u"1234567890"_s);
    // Ten digits are laid out as a landline. Two more make twelve, but only the eleventh is taken,
    // so the layout switches to the mobile one.
    EXPECT_EQ(field->text(), u"(12)3456-7890"_s);
    QTest::keyClicks(field, u"12"_s);
    EXPECT_EQ(field->text(), u"(12)34567-8901"_s);
    // Fourteen Backspaces for eleven digits: the extra ones on an empty field change nothing.
    for (int i = 0; i < 14; ++i) {
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    EXPECT_EQ(field->text(), u""_s);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(next->text(), u"(81)99999-0000"_s);
}

// Real key events step by step against the pure behaviour: same text, caret and selection
// after every key, and the focus never moves. "\b" stands for Backspace.
struct KeysCase {
    const char* name;
    FieldKind kind;
    QString keys;
};

void PrintTo(const KeysCase& row, std::ostream* out) {
    *out << row.name;
}

// The BoundField window and focus setup, run once per KeysCase.
class BoundFieldKeys : public BoundField, public testing::WithParamInterface<KeysCase> {};

TEST_P(BoundFieldKeys, FollowTheFieldBehaviour) {
    const KeysCase& row = GetParam();
    bind(row.kind);
    const FieldBehaviour behaviour(row.kind);
    focus(field);
    // The expected start is what focusIn makes of the unfocused mask: caret at 0, and the whole
    // text selected when selectAll is set.
    const FocusInOutcome entering = behaviour.focusIn(fieldMask(row.kind));
    FieldState expected{entering.text, 0,
                        entering.selectAll ? static_cast<int>(entering.text.size()) : 0};
    ASSERT_EQ(shown(*field), expected) << "on focus: shows " << describe(shown(*field));
    for (const QChar key : row.keys) {
        expected = behaviour.keyPressed(expected, key).state;
        typeKey(field, key);
        ASSERT_EQ(shown(*field), expected)
            << "after key " << int(key.unicode()) << ": shows " << describe(shown(*field))
            << ", expected " << describe(expected);
        ASSERT_EQ(QApplication::focusWidget(), field) << "after key " << int(key.unicode());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BoundFieldKeys,
    testing::Values(KeysCase{"FullPhone", FieldKind::FullPhone, u"123456789012\b\b"_s},
                    KeysCase{"FullMobile", FieldKind::FullMobile, u"12345678901"_s},
                    KeysCase{"ShortPhoneBackspaceAtFour", FieldKind::ShortPhone, u"1234\b56789"_s},
                    KeysCase{"ShortMobileLettersAndComma", FieldKind::ShortMobile, u"1a2b345,67"_s},
                    KeysCase{"AreaCode", FieldKind::AreaCode, u"1134"_s},
                    KeysCase{"AreaCodeBackspaces", FieldKind::AreaCode, u"12\b\b"_s},
                    KeysCase{"PostalCode", FieldKind::PostalCode, u"12ab.-x"_s},
                    KeysCase{"UpperCase", FieldKind::UpperCase, u"jose, Maria"_s},
                    KeysCase{"LowerCase", FieldKind::LowerCase, u"SAO Paulo"_s}),
    [](const testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

// Letters are pasted as they stand, because the behaviour leaves a paste without digits to the
// editor. A letter typed afterwards is still refused.
TEST_F(BoundField, PastedLettersStayInAPhoneField) {
    bind(FieldKind::ShortPhone);
    focus(field);
    QApplication::clipboard()->setText(u"abc"_s);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), u"abc"_s);
    QTest::keyClicks(field, u"x"_s);
    EXPECT_EQ(field->text(), u"abc"_s);
}

TEST_F(BoundField, PastedDigitsAreLaidOutInTheMask) {
    bind(FieldKind::FullMobile);
    focus(field);
    // Digits in the clipboard are laid out in the mask; the space and other separators are
    // dropped.
    QApplication::clipboard()->setText(u"(81) 99988-7766"_s);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), u"(81)99988-7766"_s);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(BoundField, FocusEmptiesTheMaskSelectsAllAndLeavingEmptyRestoresIt) {
    // Warning colours set before binding, which gaining the focus must reset to white and black.
    QPalette warning = field->palette();
    warning.setColor(QPalette::Base, Qt::yellow);
    warning.setColor(QPalette::Text, Qt::red);
    field->setPalette(warning);
    bind(FieldKind::ShortPhone);

    focus(field);
    EXPECT_EQ(field->text(), u""_s);
    EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    QTest::keyClicks(field, u"12"_s);
    // "12" is not the mask, so leaving keeps it.
    focus(next);
    EXPECT_EQ(field->text(), u"12"_s);

    focus(field);
    // Coming back selects all of the text.
    EXPECT_EQ(shown(*field), (FieldState{u"12"_s, 0, 2}));
    // Backspace deletes the selection. Leaving the field empty then restores the mask.
    QTest::keyClick(field, Qt::Key_Backspace);
    focus(next);
    EXPECT_EQ(field->text(), u"____-____"_s);
}

TEST_F(BoundField, UpperCaseFieldEditedInTheMiddleKeepsTheCaret) {
    bind(FieldKind::UpperCase);
    // Text set by code is also upper-cased, without focus and without any key.
    field->setText(u"maia"_s);
    EXPECT_EQ(field->text(), u"MAIA"_s);
    focus(field);
    field->setCursorPosition(2);
    QTest::keyClicks(field, u"r"_s);
    EXPECT_EQ(field->text(), u"MARIA"_s);
    // The caret stays just after the inserted letter and does not jump to the end when the case
    // changes.
    EXPECT_EQ(field->cursorPosition(), 3);
}

TEST_F(BoundField, EditableComboTypesInUpperCase) {
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->addItems({u"JOSÉ"_s, u"MARIANA"_s});
    // No item is chosen, so the typed text starts from empty.
    combo->setCurrentIndex(-1);
    window.layout()->addWidget(combo);
    combo->show();
    ASSERT_TRUE(attachFieldBehaviour(combo, FieldKind::UpperCase));
    focus(combo);
    QTest::keyClicks(combo, u"mar"_s);
    // The list completes the name inline; the completion stays selected through the
    // change of case, so the next key replaces it.
    EXPECT_EQ(combo->currentText(), u"MARIANA"_s);
    EXPECT_EQ(combo->lineEdit()->selectedText(), u"IANA"_s);
    QTest::keyClicks(combo, u"x"_s);
    // "x" replaces the selected completion instead of being added after it.
    EXPECT_EQ(combo->currentText(), u"MARX"_s);
}

TEST(ScreenFieldBehaviours, BindTheListedFieldsAndKeepEachKeyInItsOwn) {
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    for (const QString& name : {u"txttelefone"_s, u"txtcelular"_s, u"txtemail"_s}) {
        auto* edit = new QLineEdit(&screen);
        edit->setObjectName(name);
        layout->addWidget(edit);
    }
    // The screen's other listed fields (the name, the addresses...) are not on this panel.
    const QStringList unbound = attachFieldBehaviours(&screen, u"UsrCadMembros");
    for (const QString& name : {u"txttelefone"_s, u"txtcelular"_s, u"txtemail"_s}) {
        EXPECT_FALSE(unbound.contains(name)) << name.toStdString();
    }
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    auto* phone = screen.findChild<QLineEdit*>(u"txttelefone"_s);
    auto* mobile = screen.findChild<QLineEdit*>(u"txtcelular"_s);
    EXPECT_EQ(mobile->text(), u"(__)_____-____"_s);
    phone->setFocus(Qt::TabFocusReason);
    // Eleven digits in the phone field are laid out as a mobile, and ten in the mobile field as a
    // landline; each field takes either length.
    QTest::keyClicks(phone, u"11987654321"_s);
    mobile->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(mobile, u"1132654321"_s);
    phone->setFocus(Qt::TabFocusReason);
    QTest::keyClick(phone, Qt::Key_End);
    // Removes the last digit, leaving ten, which are laid out as a landline.
    QTest::keyClick(phone, Qt::Key_Backspace);
    EXPECT_EQ(phone->text(), u"(11)9876-5432"_s);
    EXPECT_EQ(mobile->text(), u"(11)3265-4321"_s);
    EXPECT_EQ(QApplication::focusWidget(), phone);
}

TEST(ScreenFieldBehaviours, ReportTheFieldsTheyCannotBind) {
    QWidget screen;
    // An empty screen reports CbMembro because the field is missing.
    EXPECT_EQ(attachFieldBehaviours(&screen, u"UsrCadOficiais"), QStringList{u"CbMembro"_s});

    auto* members = new QComboBox(&screen);  // a list the user cannot type into
    members->setObjectName(u"CbMembro"_s);
    // A combo that cannot be edited is still reported, having no line edit to bind.
    EXPECT_EQ(attachFieldBehaviours(&screen, u"UsrCadOficiais"), QStringList{u"CbMembro"_s});
}

}  // namespace
}  // namespace velorina

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

// Control characters typed, pasted or set never reach a text field: nothing watching it sees
// them, and a text area keeps only its tabs and line breaks. A field bound to a behaviour
// (upper case) still follows it, and a date's own editor is left as it is.
TEST(ControlCharacters, NeverReachATextField) {
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* list = new QComboBox(&window);
    list->setEditable(true);
    auto* area = new QPlainTextEdit(&window);
    auto* date = new QDateEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* each : {static_cast<QWidget*>(name), static_cast<QWidget*>(list),
                          static_cast<QWidget*>(area), static_cast<QWidget*>(date)}) {
        layout->addWidget(each);
    }
    ASSERT_TRUE(attachFieldBehaviour(name, FieldKind::UpperCase));
    // Called twice over the same window: the checks below must still hold, and nothing may be
    // stripped or reported twice.
    keepControlCharactersOut(&window);
    keepControlCharactersOut(&window);
    window.show();
    QStringList seen;
    // Collects each textEdited signal, to show what a watcher of the field receives.
    QObject::connect(name, &QLineEdit::textEdited, [&seen](const QString& text) { seen << text; });

    name->setFocus();
    name->setText(u"h11 antes"_s);
    // Position 9 is the end of "H11 ANTES", so the paste goes in at the end.
    name->setCursorPosition(9);
    QApplication::clipboard()->setText(u"\u0000dep\u0001ois\t\r\n"_s);
    name->paste();
    EXPECT_EQ(name->text(), u"H11 ANTESDEPOIS"_s);
    // 9 characters already there plus the 6 pasted letters.
    EXPECT_EQ(name->cursorPosition(), 15);
    // The paste is reported once, already without them (its letters are upper-cased next).
    EXPECT_EQ(seen, QStringList{u"H11 ANTESdepois"_s});
    QTest::keyClick(name, Qt::Key_Q, Qt::ControlModifier);  // Ctrl+Q is character 17
    // The key is refused and the text stays as it was.
    EXPECT_EQ(name->text(), u"H11 ANTESDEPOIS"_s);
    name->setText(u"a\u0000b"_s);
    // The filter also covers setText, and the binding still upper-cases what remains.
    EXPECT_EQ(name->text(), u"AB"_s);

    list->setEditText(u"vila\u001b nova"_s);
    // An editable combo's text loses its control character the same way.
    EXPECT_EQ(list->currentText(), u"vila nova"_s);

    area->setPlainText(u"linha\u0000 um\tcom tab\nlinha\u0007 dois"_s);
    // A text area keeps its tab and line break but loses the other control characters.
    EXPECT_EQ(area->toPlainText(), u"linha um\tcom tab\nlinha dois"_s);

    date->setDate(QDate(2026, 3, 9));
    // The date editor is not filtered, and its date is set unchanged.
    EXPECT_EQ(date->date(), QDate(2026, 3, 9));
}

}  // namespace
}  // namespace velorina
