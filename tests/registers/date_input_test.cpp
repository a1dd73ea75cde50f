// The date field typed as people type dates, with real key events: from empty, over the
// whole date, left with Tab; its calendar opens on the date shown or on today.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/date_input.h"

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

// The field sits between two line edits in a window that must be active, since focus moves on Tab
// only in an active window. That is why SetUp asserts both the activation and the starting focus.
class TypedDateField : public testing::Test {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    // The second text is the name the refusal messages quote, "Nascimento". The range is a
    // birth-date range built from a fixed day.
    DateInput* field = new DateInput(&window, u"DtpNascimento"_s, u"Nascimento"_s,
                                     DateRange::birth(QDate(2026, 12, 13)));
    QLineEdit* after = new QLineEdit(&window);
};

TEST_F(TypedDateField, TakesTheDigitsFromEmptyAndLeavesWithTab) {
    const struct {
        QString keys;
        QString text;
        QString refusal;
    } rows[] = {
        {u"03122017"_s, u"03/12/2017"_s, {}},
        {u"3/4/2017"_s, u"03/04/2017"_s, {}},
        {u"31022020"_s, u"31/02/2020"_s,
         u"A data 31/02/2020 em \"Nascimento\" não existe no calendário."_s},
        {u"031217"_s, u"03/12/17"_s, u"O ano em \"Nascimento\" deve ter quatro algarismos."_s},
    };
    // Each row starts from an empty field and fresh focus, so no row carries text over to the
    // next. Tab must still leave the field when the date is refused. A refused date stays shown as
    // typed: an impossible day, or a two-digit year. Single digits between slashes are padded to
    // two.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys.toStdString());
        field->setDateText({});
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, row.keys);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
        EXPECT_EQ(field->dateText(), row.text);
        EXPECT_EQ(field->text(), row.text);
        EXPECT_EQ(field->refusal(), row.refusal);
    }
}

TEST_F(TypedDateField, AShownDateIsTypedOverAndEmptiedWithBackspace) {
    field->setDateText(u"10/04/1970"_s);
    after->setFocus(Qt::TabFocusReason);
    // Entering the field again from the next one sets up a fresh entry. The typed digits then
    // replace the shown date instead of being added to it.
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, u"02011980"_s);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->dateText(), u"02/01/1980"_s);

    // Entering by Backtab works the same way: "1" replaces the whole date, and Backspace then
    // leaves the field empty.
    field->setFocus(Qt::BacktabFocusReason);
    QTest::keyClicks(field, u"1"_s);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->dateText(), u""_s);
    // An empty field shows no date at all, not a placeholder date.
    EXPECT_TRUE(field->showsNoDate());
}

TEST_F(TypedDateField, TheCalendarOpensOnTheDateShownOrOnToday) {
    // Taken from the system clock, so the empty row is compared with the current year and month.
    const QDate today = QDate::currentDate();
    const struct {
        QString shown;
        int year;
        int month;
    } rows[] = {
        {u""_s, today.year(), today.month()},
        {u"10/04/1970"_s, 1970, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown.toStdString());
        field->setDateText(row.shown);
        field->setFocus(Qt::TabFocusReason);
        // A click on the field's arrow opens its calendar.
        QTest::mouseClick(field, Qt::LeftButton, {},
                          QPoint(field->width() - 6, field->height() / 2));
        QCalendarWidget* calendar = field->calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->yearShown(), row.year);
        EXPECT_EQ(calendar->monthShown(), row.month);
        // Hides the popup so the next row opens the calendar again instead of finding it already
        // open.
        calendar->window()->hide();
    }
}

}  // namespace
}  // namespace velorina
