#pragma once

#include "app/combo_entries.h"
#include "app/list_rows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace velorina {

// What a screen shows in one control: its text, states, and the entries of a combo box or
// the rows of a list. Screens read and write these by control name; the window layer keeps
// its widgets in step with them.
struct ControlState {
    QString text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int caret = -1;     // caret position to put back after a change; -1 leaves it alone
    int maxLength = 0;  // the most characters the control takes; 0 for no limit
    // Why the control cannot read what was typed into it (a date that is not one), naming
    // the field; empty when it can. The window fills it as it reads the control.
    QString refusal;

    // Combo boxes: the entries and the chosen one (-1 for none). A box may instead take
    // its entries from a source that makes each one when it is shown; items is then unused.
    QStringList items;
    std::shared_ptr<const ComboEntries> entries;
    int currentIndex = -1;
    // The box's entries, from whichever of the two holds them.
    qsizetype itemCount() const { return entries ? entries->size() : items.size(); }
    QString itemText(qsizetype index) const;

    // Lists: the column captions, the rows (item text first, then sub-items), the selected row.
    QStringList headers;
    ListRows rows;
    int selectedRow = -1;
    int rowsRevision = 0;  // bumped whenever rows change, so windows redraw only then

    // One row put in, taken out or replaced in place, for a window to repeat on its own
    // copy instead of redrawing every row.
    struct RowEdit {
        enum Kind { Insert, Remove, Replace };
        Kind kind = Insert;
        int row = 0;
        QStringList cells;  // the row put in (Insert, Replace)
    };
    // The single-row edits since the rows were last replaced as a whole, each bumping
    // rowsRevision by one: the last of them brought the rows to rowsRevision. Only the
    // latest few are kept; a window further behind redraws every row.
    std::vector<RowEdit> rowEdits;

    void clearRows();
    void addRow(const QStringList& cells);
    void setRows(ListRows newRows);
    // Single-row edits; the selection follows its row (and is let go when its row goes).
    void insertRow(int row, QStringList cells);
    void removeRow(int row);
    void replaceRow(int row, QStringList cells);
    // Puts the rows in the given order: order[i] is the index of the row that goes to i.
    // The selection follows its row.
    void reorderRows(const std::vector<size_t>& order);
};

// The controls of one screen, by name, plus the requests a screen makes of its window.
class Form {
  public:
    explicit Form(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    ControlState& operator[](const QString& control) { return controls_[control]; }
    const ControlState& at(const QString& control) const;  // throws std::out_of_range
    bool has(const QString& control) const { return controls_.count(control) > 0; }
    const std::map<QString, ControlState>& controls() const { return controls_; }
    std::map<QString, ControlState>& controls() { return controls_; }

    // The rule a control's text follows after every change, typed or set (upper case, a
    // parenthesised area code...). The window applies it to what is typed; setText applies
    // it to what the program sets.
    using TextRule = std::function<QString(const QString&)>;
    void setTextRule(const QString& control, TextRule rule);
    // How a value the program sets shows in a control (a stored phone laid out in its mask).
    // The value stays what the program set: text() gives it back for as long as the control
    // shows it unchanged, so an untouched control is written back as it was read.
    void setShownForm(const QString& control, TextRule shown);
    // The most characters a control takes (0: no limit). Longer text set by the program is
    // cut to it, and the window lets no more be typed.
    void setMaxLength(const QString& control, int length);

    // Shortcuts for the common cases.
    QString text(const QString& control) const;
    // Sets a control's text; a text that differs from the current one then follows the
    // control's rule and length.
    void setText(const QString& control, const QString& text);
    void setEnabled(const QString& control, bool enabled) { controls_[control].enabled = enabled; }
    void setVisible(const QString& control, bool visible) { controls_[control].visible = visible; }

    // Asks the window to move the keyboard focus to a control.
    void setFocus(const QString& control) { focusRequest_ = control; }
    QString takeFocusRequest();

  private:
    QString name_;
    std::map<QString, ControlState> controls_;
    std::map<QString, TextRule> textRules_;
    std::map<QString, TextRule> shownForms_;
    // The value set and how it shows, for each control that shows a value otherwise.
    struct ShownValue {
        QString value;
        QString shown;
    };
    std::map<QString, ShownValue> shownValues_;
    QString focusRequest_;
};

}  // namespace velorina
