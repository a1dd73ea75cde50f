#include "ui/date_input.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

namespace velorina {

namespace {

const QString kShortDate = QStringLiteral("dd/MM/yyyy");

bool isDateKey(const QString& text) {
    return text.size() == 1 && ((text[0] >= u'0' && text[0] <= u'9') || text[0] == u'/');
}

}  // namespace

DateInput::DateInput(QWidget* parent, const QString& name, const QString& caption, DateRange range)
    : QDateEdit(parent), caption_(caption), range_(range) {
    setObjectName(name);
    setDisplayFormat(kShortDate);
    setCalendarPopup(true);
    setMinimumDate(range_.first.addDays(-1));
    if (range_.last.isValid()) {
        setMaximumDate(range_.last);
    }
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
    calendarWidget()->installEventFilter(this);
}

bool DateInput::showsNoDate() const {
    return date() == minimumDate();
}

QString DateInput::dateText() const {
    if (!typed_.isEmpty()) {
        return typed_;
    }
    return showsNoDate() ? QString() : date().toString(kShortDate);
}

void DateInput::setDateText(const QString& text) {
    typing_ = false;
    typed_.clear();
    restoreDateCheck();
    // A stored text that is no date the field takes shows as no date.
    const QDate read = QDate::fromString(text, kShortDate);
    showDate(read.isValid() && read >= minimumDate() && read <= maximumDate() ? read
                                                                              : minimumDate());
}

// Shows the date, or no date for the field's first day, in place of any typed text.
void DateInput::showDate(const QDate& wanted) {
    if (wanted != date()) {
        setDate(wanted);
    } else {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(showsNoDate() ? specialValueText() : wanted.toString(kShortDate));
    }
}

QString DateInput::refusal() const {
    return typed_.isEmpty() ? QString() : readTypedDate(typed_, range_, caption_).message;
}

bool DateInput::startsTyping(const QKeyEvent& event) const {
    if (!isDateKey(event.text()) || event.modifiers().testFlag(Qt::ControlModifier)) {
        return false;
    }
    // From empty, over the whole date selected, or from its very start the date is typed
    // anew; a part of it is edited in place.
    const QLineEdit* editor = lineEdit();
    const bool wholeSelected =
        editor->hasSelectedText() && editor->selectedText() == editor->text();
    const bool atStart = !editor->hasSelectedText() && editor->cursorPosition() == 0;
    return showsNoDate() || wholeSelected || atStart;
}

void DateInput::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !event->modifiers().testFlag(Qt::ControlModifier)) {
        // Tab leaves the field from any part of the date, an empty one included.
        finishTyping();
        const bool forward =
            event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier);
        QWidget::focusNextPrevChild(forward);
        event->accept();
        return;
    }
    if (!typing_ && !typed_.isEmpty() &&
        (isDateKey(event->text()) || event->key() == Qt::Key_Backspace)) {
        typing_ = true;  // goes on from the text kept because it was not a date
    } else if (!typing_ && startsTyping(*event)) {
        typing_ = true;
        typed_.clear();
    }
    if (typing_ && (isDateKey(event->text()) || event->key() == Qt::Key_Backspace)) {
        typed_ = typedDateKey(typed_,
                              event->key() == Qt::Key_Backspace ? QChar(u'\b') : event->text()[0]);
        showTyped();
        event->accept();
        return;
    }
    if (typing_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        finishTyping();
    }
    QDateEdit::keyPressEvent(event);
}

void DateInput::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    // Entered, the whole date is selected, so the digits typed next replace it.
    if (event->reason() != Qt::PopupFocusReason && typed_.isEmpty() && !showsNoDate()) {
        selectAll();
    }
}

void DateInput::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason) {
        finishTyping();
    }
    if (typed_.isEmpty()) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    // Text that is no date stays as typed: the date editor would make a date of it (31/02
    // would become 29/02) as it loses the focus, and so would its line editor.
    QWidget::focusOutEvent(event);
    showTyped();
}

bool DateInput::focusNextPrevChild(bool next) {
    finishTyping();
    return QWidget::focusNextPrevChild(next);
}

bool DateInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == calendarWidget() && event->type() == QEvent::Show) {
        openCalendarOnShownDate(*calendarWidget());
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateInput::openCalendarOnShownDate(QCalendarWidget& calendar) {
    finishTyping();
    QDate shown = showsNoDate() ? QDate() : date();
    if (!typed_.isEmpty()) {
        shown = readTypedDate(typed_, DateRange::anyDay(), caption_).date;
    }
    const QDate page = shown.isValid() ? shown : QDate::currentDate();
    calendar.setCurrentPage(page.year(), page.month());
}

void DateInput::restoreDateCheck() {
    if (dateCheck_ != nullptr) {
        lineEdit()->setValidator(dateCheck_);
        dateCheck_ = nullptr;
    }
}

void DateInput::showTyped() {
    // The date editor's own check would turn the text into a date (31/02 into 29/02) as it
    // is set: it is set aside while the field shows what was typed.
    if (const QValidator* check = lineEdit()->validator()) {
        dateCheck_ = check;
        lineEdit()->setValidator(nullptr);
    }
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(typed_);
    lineEdit()->setCursorPosition(static_cast<int>(typed_.size()));
}

// What was typed becomes the field's date when it reads as one; an emptied field shows no
// date; anything else stays as typed.
void DateInput::finishTyping() {
    if (!typing_) {
        return;
    }
    typing_ = false;
    const TypedDate read = readTypedDate(typed_, range_, caption_);
    if (read.state == TypedDate::State::Refused) {
        if (!showsNoDate()) {
            setDate(minimumDate());
        }
        showTyped();
        return;
    }
    typed_.clear();
    restoreDateCheck();
    showDate(read.state == TypedDate::State::Whole ? read.date : minimumDate());
}

}  // namespace velorina
