#pragma once

#include <QDateEdit>
#include <QString>

#include "registers/typed_date.h"

class QCalendarWidget;
class QValidator;

namespace velorina {

// A date field typed as people type dates: from empty or with the whole date selected,
// "03122017" or "03/12/2017" goes in digit by digit and the slashes come by themselves;
// Tab always leaves the field. A whole date within the field's range becomes its date as
// the field is left; anything else typed stays shown, and the screen is told why it cannot
// be read (refusal()) so that the action refuses it naming the field. The field's first day
// (the day before its range) stands for no date and shows as a blank. Its calendar opens on
// the date shown, or on today while there is none.
class DateInput : public QDateEdit {
    Q_OBJECT

  public:
    DateInput(QWidget* parent, const QString& name, const QString& caption, DateRange range);

    // The date as the form holds it: "dd/MM/yyyy", empty for no date, or the typed text
    // that is not a date.
    QString dateText() const;
    void setDateText(const QString& text);
    // Why the typed text cannot be read, naming the field; empty when it can.
    QString refusal() const;

    bool showsNoDate() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool startsTyping(const QKeyEvent& event) const;
    void showDate(const QDate& wanted);
    void showTyped();
    void restoreDateCheck();
    void finishTyping();
    void openCalendarOnShownDate(QCalendarWidget& calendar);

    QString caption_;
    DateRange range_;
    bool typing_ = false;
    QString typed_;  // the text being typed, or kept because it is not a date
    const QValidator* dateCheck_ = nullptr;  // the editor's check, set aside while typing
};

}  // namespace velorina
