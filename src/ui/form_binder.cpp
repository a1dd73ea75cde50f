/*
 * Keeps a window's Qt controls in step with a Form of ControlState values, keyed by object name.
 * Every handler takes the same path through run. pull copies each named input control into the
 * form, then the procedure runs against the form. push then writes back texts, entries, checks,
 * dates, rows, enabled and visible state and any focus request, with each control's signals
 * blocked. The on… methods connect a control's signal, or a watcher parented to it, to run under a
 * procedure name. pushItems and pushList apply single changes in place rather than refilling large
 * lists.
 */
#include "ui/form_binder.h"

#include "app/error_report.h"
#include "app/form.h"
#include "data/db_error.h"
#include "ui/combo_entries_model.h"
#include "ui/date_input.h"
#include "ui/row_list.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QWidget>

#include <algorithm>

namespace velorina {
namespace {

// Date pickers hold their date in the form as short-date text.
const QString kDateForm = QStringLiteral("dd/MM/yyyy");

// A picker that has a text for "no date" shows it on its first day; the form holds an
// empty text for it.
bool showsNoDate(const QDateEdit& date) {
    // push maps empty text back to minimumDate on such a picker, so the two directions agree.
    return !date.specialValueText().isEmpty() && date.date() == date.minimumDate();
}

// Only the fields that belong to the widget's kind are written; the rest of the state is kept. A
// non-checkable button contributes nothing. DateInput is tested before QDateEdit, so a DateInput
// that is also a QDateEdit is read through dateText.
void pullControl(QWidget* widget, ControlState& state) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        state.text = edit->text();
        state.caret = edit->cursorPosition();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        state.text = combo->currentText();
        state.currentIndex = combo->currentIndex();
        // Only an editable box has a line edit to take a caret from.
        if (combo->isEditable()) {
            state.caret = combo->lineEdit()->cursorPosition();
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->isCheckable()) {
            state.checked = button->isChecked();
        }
    } else if (auto* typed = qobject_cast<DateInput*>(widget)) {
        state.text = typed->dateText();
        state.refusal = typed->refusal();
    } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        state.text = showsNoDate(*date) ? QString() : date->date().toString(kDateForm);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        state.text = lines->toPlainText();
    } else if (auto* list = qobject_cast<RowList*>(widget)) {
        state.selectedRow = list->selectedRow();
    }
}

void pushMaxLength(QLineEdit* edit, const ControlState& state) {
    // A maxLength of zero or less means no limit from the form. Restoring 32767 keeps an earlier,
    // shorter limit from staying on the editor.
    const int wanted = state.maxLength > 0 ? state.maxLength : 32767;  // Qt's default
    if (edit->maxLength() != wanted) {
        edit->setMaxLength(wanted);
    }
}

void pushText(QLineEdit* edit, const ControlState& state) {
    pushMaxLength(edit, state);
    if (edit->text() != state.text) {
        edit->setText(state.text);
    }
    // A caret of -1 leaves the cursor where setText put it. push sets caret back to -1 afterwards,
    // so a caret from the logic is applied only once.
    if (state.caret >= 0) {
        edit->setCursorPosition(state.caret);
    }
}

// Brings the combo box's entries from pushed to wanted: one entry put in, taken out or
// renamed is done alone (a name box of 100,000 members is not refilled for one change);
// anything else refills the box.
void pushItems(QComboBox* combo, const QStringList& wanted, QStringList& pushed) {
    // When the box's count no longer matches what was pushed (the first push, or entries changed
    // outside the binder), pushed is rebuilt from the box so the comparison starts from what it
    // really holds.
    if (combo->count() != pushed.size()) {
        pushed.clear();
        for (int i = 0; i < combo->count(); ++i) {
            pushed << combo->itemText(i);
        }
    }
    if (pushed == wanted) {
        pushed = wanted;  // shares the entries, so the next comparison is immediate
        return;
    }
    // first ends as the length of the shared prefix. For example, pushed [A,B,C] and wanted
    // [A,X,B,C] give first = 1. The sizes differ by one and tailsMatch(1, 2) compares [B,C] with
    // [B,C], so only X is inserted at index 1.
    const qsizetype common = std::min(pushed.size(), wanted.size());
    qsizetype first = 0;
    while (first < common && pushed.at(first) == wanted.at(first)) {
        ++first;
    }
    // True when the remainders from the two offsets have the same length and equal entries. Two
    // empty remainders match.
    const auto tailsMatch = [&](qsizetype fromPushed, qsizetype fromWanted) {
        if (pushed.size() - fromPushed != wanted.size() - fromWanted) {
            return false;
        }
        for (qsizetype i = 0; fromPushed + i < pushed.size(); ++i) {
            if (pushed.at(fromPushed + i) != wanted.at(fromWanted + i)) {
                return false;
            }
        }
        return true;
    };
    const int at = static_cast<int>(first);
    if (wanted.size() == pushed.size() + 1 && tailsMatch(first, first + 1)) {
        combo->insertItem(at, wanted.at(first));
    } else if (wanted.size() + 1 == pushed.size() && tailsMatch(first + 1, first)) {
        combo->removeItem(at);
    } else if (wanted.size() == pushed.size() && tailsMatch(first + 1, first + 1)) {
        combo->setItemText(at, wanted.at(first));
    } else if (auto* model = qobject_cast<QStringListModel*>(combo->model())) {
        model->setStringList(wanted);
    } else {
        combo->clear();
        combo->addItems(wanted);
    }
    // pushed records what the box now holds, so the next push compares against it.
    pushed = wanted;
}

// A box of a long list is given a width of its own instead of the widest of its entries:
// measuring every name of a large roll would cost more than filling the box.
void fitLongList(QComboBox* combo, qsizetype entries) {
    constexpr qsizetype kMeasuredEntries = 500;
    constexpr int kLongListCharacters = 30;
    // The policy check makes this happen once. Past 500 entries the box is sized for 30 characters
    // instead.
    if (entries > kMeasuredEntries &&
        combo->sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(kLongListCharacters);
    }
}

// Gives the box the entries the state holds: its entry source when it has one (the box's
// model then follows the source, read only where the box draws), else its list of items.
void pushEntries(QComboBox* combo, const ControlState& state, QStringList& pushedItems) {
    auto* sourced = qobject_cast<ComboEntriesModel*>(combo->model());
    // The model replaced is freed: by the box when it owns it, else here.
    const auto replaceModel = [combo](QAbstractItemModel* model) {
        const QPointer<QAbstractItemModel> old = combo->model();
        combo->setModel(model);
        delete old.data();
    };
    // Leaving an entry source puts a fresh QStringListModel back and clears pushedItems, so
    // pushItems starts from an empty record.
    if (!state.entries) {
        if (sourced != nullptr) {
            replaceModel(new QStringListModel(combo));
            pushedItems.clear();
        }
        fitLongList(combo, state.items.size());
        pushItems(combo, state.items, pushedItems);
        return;
    }
    // The first push with a source swaps in a ComboEntriesModel. pushedItems is cleared so that a
    // later return to plain items starts afresh.
    if (sourced == nullptr) {
        sourced = new ComboEntriesModel(combo);
        replaceModel(sourced);
        pushedItems.clear();
    }
    fitLongList(combo, state.entries->size());
    // The source is compared by pointer, so setEntries runs only when the state holds a different
    // entries object.
    if (sourced->entries() != state.entries.get()) {
        sourced->setEntries(state.entries);
    }
}

// Entries go first so that the current index refers to the new entries. For an editable box the
// edit text is set after the index, since it may differ from the chosen entry.
void pushCombo(QComboBox* combo, const ControlState& state, QStringList& pushedItems) {
    pushEntries(combo, state, pushedItems);
    if (combo->currentIndex() != state.currentIndex) {
        combo->setCurrentIndex(state.currentIndex);
    }
    if (combo->isEditable()) {
        pushMaxLength(combo->lineEdit(), state);
        if (combo->currentText() != state.text) {
            combo->setEditText(state.text);
        }
        if (state.caret >= 0) {
            combo->lineEdit()->setCursorPosition(state.caret);
        }
    }
}

void pushList(RowList* list, const ControlState& state, int& pushedRevision) {
    RowListModel& rows = list->rows();
    // Empty headers in the state leave the list's headers as they are.
    if (!state.headers.isEmpty() && rows.headerLabels() != state.headers) {
        list->setHeaderLabels(state.headers);
    }
    // behind is how many row revisions the state is ahead of the last push. For example, pushed 7,
    // state 10 and five recorded edits means the last three edits are replayed in order. If more
    // revisions passed than edits were kept, or behind is negative, setRows replaces every row; a
    // behind of 0 leaves the rows alone.
    const int behind = state.rowsRevision - pushedRevision;
    if (behind > 0 && behind <= static_cast<int>(state.rowEdits.size())) {
        // Only single rows changed since the last push: repeat those edits.
        for (auto edit = state.rowEdits.end() - behind; edit != state.rowEdits.end(); ++edit) {
            switch (edit->kind) {
                case ControlState::RowEdit::Insert:
                    rows.insertRowAt(edit->row, edit->cells);
                    break;
                case ControlState::RowEdit::Remove:
                    rows.removeRowAt(edit->row);
                    break;
                case ControlState::RowEdit::Replace:
                    rows.replaceRowAt(edit->row, edit->cells);
                    break;
            }
        }
    } else if (behind != 0) {
        rows.setRows(state.rows);
    }
    pushedRevision = state.rowsRevision;
    // The row is chosen on every push, so the selection follows the state even when the rows did
    // not change.
    list->chooseRow(state.selectedRow);
}

}  // namespace

// The binder is a child of the window and is destroyed with it. programEnded runs instead of a
// push when a procedure asks to end the program.
FormBinder::FormBinder(QWidget* window, Form& form, ErrorReport& report, QString moduleLabel,
                       std::function<void()> programEnded)
    : QObject(window),
      window_(window),
      form_(form),
      report_(report),
      moduleLabel_(std::move(moduleLabel)),
      programEnded_(std::move(programEnded)) {}

// findChild searches all descendants and returns a single match or null, so a name used twice
// reaches only one control.
QWidget* FormBinder::control(const QString& name) const {
    return window_->findChild<QWidget*>(name);
}

namespace {

// The line edit a text box or an editable combo box types into; null for other controls.
QLineEdit* textEditorOf(QWidget* widget) {
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(widget);
}

// Checkable buttons count as input and push buttons do not, so pull never makes states for plain
// buttons. Labels are also left out, which makes them push-only.
bool isInputControl(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->isCheckable();
    }
    return qobject_cast<QLineEdit*>(widget) != nullptr ||
           qobject_cast<QComboBox*>(widget) != nullptr ||
           qobject_cast<QDateEdit*>(widget) != nullptr ||
           qobject_cast<QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<RowList*>(widget) != nullptr;
}

// WA_ForceDisabled is set only by an explicit setEnabled(false), so this reads the widget's own
// setting and not one inherited from a disabled parent.
bool explicitlyEnabled(const QWidget* widget) {
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

}  // namespace

void FormBinder::pull() {
    const QList<QWidget*> widgets = window_->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QString name = widget->objectName();
        // Unnamed widgets and Qt's internal children, whose names begin with qt_, are never bound.
        if (name.isEmpty() || name.startsWith(u"qt_") || !isInputControl(widget)) {
            continue;
        }
        // has is checked before form_[name] is taken. On a name's first pull, enabled and visible
        // come from the widget; after that the form's values are kept.
        const bool known = form_.has(name);
        ControlState& state = form_[name];
        if (!known) {
            state.enabled = explicitlyEnabled(widget);
            state.visible = !widget->isHidden();
        }
        pullControl(widget, state);
    }
}

void FormBinder::push() {
    for (auto& [name, state] : form_.controls()) {
        // The Caption entry is the window title, not a control.
        if (name == u"Caption") {
            window_->setWindowTitle(state.text);
            continue;
        }
        QWidget* widget = control(name);
        if (widget == nullptr) {
            continue;
        }
        // The blocker keeps these writes from firing the connections made by the on… methods. An
        // editable combo's line edit is blocked separately, since it sends its own signals.
        const QSignalBlocker blocker(widget);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            pushText(edit, state);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            const QSignalBlocker editBlocker(combo->lineEdit());
            pushCombo(combo, state, pushedItems_[name]);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // Empty text leaves a button's text unchanged, so a button cannot be blanked through
            // the form.
            if (!state.text.isEmpty() && button->text() != state.text) {
                button->setText(state.text);
            }
            if (button->isCheckable() && button->isChecked() != state.checked) {
                button->setChecked(state.checked);
            }
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text() != state.text) {
                label->setText(state.text);
            }
        } else if (auto* typed = qobject_cast<DateInput*>(widget)) {
            if (typed->dateText() != state.text) {
                typed->setDateText(state.text);
            }
            // refusal is read back after the text is set, so the form sees the picker's verdict on
            // it.
            state.refusal = typed->refusal();
        } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
            // Text not in dd/MM/yyyy gives an invalid date, which leaves the picker unchanged.
            QDate wanted = QDate::fromString(state.text, kDateForm);
            if (state.text.isEmpty() && !date->specialValueText().isEmpty()) {
                wanted = date->minimumDate();
            }
            if (wanted.isValid() && date->date() != wanted) {
                date->setDate(wanted);
            }
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
            if (lines->toPlainText() != state.text) {
                lines->setPlainText(state.text);
            }
        } else if (auto* list = qobject_cast<RowList*>(widget)) {
            pushList(list, state, pushedRevision_[name]);
        }
        state.caret = -1;
        if (explicitlyEnabled(widget) != state.enabled) {
            widget->setEnabled(state.enabled);
        }
        // isHidden equal to visible means they disagree. For example, a hidden widget whose state
        // is visible gives true == true, so it is shown.
        if (widget->isHidden() == state.visible) {
            widget->setVisible(state.visible);
        }
    }
    // The focus request is taken once. An empty or unknown name moves no focus.
    const QString focus = form_.takeFocusRequest();
    if (QWidget* widget = focus.isEmpty() ? nullptr : control(focus)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

// Pulling first lets the procedure see current control values, and pushing afterwards shows its
// changes. A failure while reporting an error is swallowed, so push still runs.
void FormBinder::run(const QString& procedure, const std::function<void()>& event) {
    ++depth_;
    pull();
    try {
        event();
    } catch (const ProgramEndRequested&) {
        --depth_;
        programEnded_();
        return;
    } catch (const std::exception& error) {
        // An error the procedure did not trap itself still ends in the error report.
        try {
            report_.reportFailure(moduleLabel_, procedure, error);
        } catch (...) {
        }
    }
    --depth_;
    push();
}

// This and the other on… methods connect only when the named control exists and has the expected
// type; otherwise nothing is bound and no error is raised.
void FormBinder::onClicked(const QString& name, const QString& procedure,
                           const std::function<void()>& event) {
    if (auto* button = qobject_cast<QAbstractButton*>(control(name))) {
        connect(button, &QAbstractButton::clicked, this,
                [this, procedure, event] { run(procedure, event); });
    }
}

void FormBinder::onTextEdited(const QString& name, const QString& procedure,
                              const std::function<void()>& event) {
    // textEdited fires on user edits only, not on setText. A non-editable combo has no line edit,
    // so it binds nothing.
    if (QLineEdit* edit = textEditorOf(control(name))) {
        connect(edit, &QLineEdit::textEdited, this,
                [this, procedure, event] { run(procedure, event); });
    }
}

void FormBinder::onActivated(const QString& name, const QString& procedure,
                             const std::function<void()>& event) {
    if (auto* combo = qobject_cast<QComboBox*>(control(name))) {
        connect(combo, &QComboBox::activated, this,
                [this, procedure, event] { run(procedure, event); });
    }
}

void FormBinder::onReturnPressed(const QString& name, const QString& procedure,
                                 const std::function<void()>& event) {
    if (QLineEdit* edit = textEditorOf(control(name))) {
        connect(edit, &QLineEdit::returnPressed, this,
                [this, procedure, event] { run(procedure, event); });
    }
}

void FormBinder::onDateChanged(const QString& name, const QString& procedure,
                               const std::function<void()>& event) {
    if (auto* date = qobject_cast<QDateEdit*>(control(name))) {
        connect(date, &QDateEdit::dateChanged, this,
                [this, procedure, event] { run(procedure, event); });
    }
}

namespace {

// Runs a callback when its control loses the focus to another control of the same window.
class FocusLossWatcher : public QObject {
  public:
    FocusLossWatcher(QWidget* control, std::function<void()> lost)
        : QObject(control), lost_(std::move(lost)) {
        control->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus that goes to a popup, such as a combo's list, or that leaves with the window's
            // activation is not a move to another control, so the callback does not run.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                lost_();
            }
        }
        return false;
    }

  private:
    std::function<void()> lost_;
};

}  // namespace

void FormBinder::onFocusLost(const QString& name, const QString& procedure,
                             const std::function<void()>& event) {
    if (QWidget* widget = control(name)) {
        new FocusLossWatcher(widget, [this, procedure, event] { run(procedure, event); });
    }
}

void FormBinder::onRowClicked(const QString& name, const QString& procedure,
                              const std::function<void()>& event) {
    if (auto* list = qobject_cast<RowList*>(control(name))) {
        connect(list, &RowList::clicked, this, [this, procedure, event] { run(procedure, event); });
    }
}

namespace {

// Tells one row choice from a list's signals: a selection change made by the user (mouse
// press or keyboard; the binder's own changes are made with signals blocked), or a click
// that left the selection as it was.
class RowChoiceWatcher : public QObject {
  public:
    RowChoiceWatcher(RowList* list, std::function<void()> chosen)
        : QObject(list), chosen_(std::move(chosen)) {
        list->viewport()->installEventFilter(this);
        // A change that leaves nothing selected is not a choice. The flag stops the click that
        // follows the same press from running the choice a second time.
        connect(list, &RowList::rowSelectionChanged, this, [this, list] {
            changedSincePress_ = true;
            if (list->selectionModel()->hasSelection()) {
                chosen_();
            }
        });
        connect(list, &RowList::clicked, this, [this] {
            if (!changedSincePress_) {
                chosen_();
            }
            changedSincePress_ = false;
        });
    }

  protected:
    // A press resets the flag. For example, a click on the already selected row changes nothing,
    // so clicked still sees false and runs the choice once.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            changedSincePress_ = false;
        }
        return false;
    }

  private:
    std::function<void()> chosen_;
    bool changedSincePress_ = false;
};

}  // namespace

void FormBinder::onRowChosen(const QString& name, const QString& procedure,
                             const std::function<void()>& event) {
    if (auto* list = qobject_cast<RowList*>(control(name))) {
        new RowChoiceWatcher(list, [this, procedure, event] { run(procedure, event); });
    }
}

void FormBinder::onHeaderClicked(const QString& name, const QString& procedure,
                                 const std::function<void(int)>& event) {
    if (auto* list = qobject_cast<RowList*>(control(name))) {
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [this, procedure, event](int column) { run(procedure, [&] { event(column); }); });
    }
}

}  // namespace velorina
