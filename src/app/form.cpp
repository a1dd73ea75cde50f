/*
 * Keeps each control's state for a screen, plus the rules applied when the program sets text. A
 * single-row list edit is logged in rowEdits and bumps rowsRevision once, so a window can replay
 * only the edits it missed. A whole-list change clears the log and bumps the revision, which
 * forces a full redraw. Text given to setText is cut to the length limit, passed through the text
 * rule, and may be kept as a value behind a differently shown form.
 */
#include "app/form.h"

#include <algorithm>
#include <stdexcept>

namespace velorina {

QString ControlState::itemText(qsizetype index) const {
    if (index < 0 || index >= itemCount()) {
        return {};
    }
    // Indexes out of range give an empty string; an entries source takes precedence over items.
    return entries ? entries->text(index) : items.at(index);
}

namespace {

// How many single-row edits a list keeps for its window to catch up with.
constexpr size_t kKeptRowEdits = 32;

void noteEdit(ControlState& list, ControlState::RowEdit edit) {
    // Once 32 are kept the oldest is dropped, so a window more than 32 revisions behind cannot
    // catch up from the log and redraws every row.
    if (list.rowEdits.size() >= kKeptRowEdits) {
        list.rowEdits.erase(list.rowEdits.begin());
    }
    list.rowEdits.push_back(std::move(edit));
    ++list.rowsRevision;
}

}  // namespace

void ControlState::clearRows() {
    rows.clear();
    rowEdits.clear();
    selectedRow = -1;
    ++rowsRevision;
}

void ControlState::addRow(const QStringList& cells) {
    rows.push_back(cells);
    // An append is not logged as a RowEdit; clearing the log makes windows redraw in full.
    rowEdits.clear();
    ++rowsRevision;
}

void ControlState::setRows(ListRows newRows) {
    rows = std::move(newRows);
    rows.squeeze();
    rowEdits.clear();
    selectedRow = -1;
    ++rowsRevision;
}

void ControlState::insertRow(int row, QStringList cells) {
    // Positions out of range are clamped: -3 inserts at the front, and a row past the end appends.
    row = std::clamp(row, 0, static_cast<int>(rows.size()));
    rows.insert(static_cast<size_t>(row), cells);
    if (selectedRow >= row) {
        ++selectedRow;
    }
    noteEdit(*this, {RowEdit::Insert, row, std::move(cells)});
}

void ControlState::removeRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    rows.erase(static_cast<size_t>(row));
    if (selectedRow == row) {
        selectedRow = -1;
    } else if (selectedRow > row) {
        --selectedRow;
    }
    noteEdit(*this, {RowEdit::Remove, row, {}});
}

void ControlState::replaceRow(int row, QStringList cells) {
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    rows.replace(static_cast<size_t>(row), cells);
    noteEdit(*this, {RowEdit::Replace, row, std::move(cells)});
}

void ControlState::reorderRows(const std::vector<size_t>& order) {
    int newSelected = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        // Finds where the selected row moves to; if order does not contain it, the selection
        // becomes -1.
        if (static_cast<int>(order[i]) == selectedRow) {
            newSelected = static_cast<int>(i);
        }
    }
    rows.reorder(order);
    rowEdits.clear();
    selectedRow = newSelected;
    ++rowsRevision;
}

const ControlState& Form::at(const QString& control) const {
    const auto found = controls_.find(control);
    if (found == controls_.end()) {
        throw std::out_of_range("no control " + control.toStdString() + " on " +
                                name_.toStdString());
    }
    return found->second;
}

QString Form::text(const QString& control) const {
    const auto found = controls_.find(control);
    if (found == controls_.end()) {
        return QString();
    }
    const auto shown = shownValues_.find(control);
    // The stored value is returned only while the control still shows exactly the form made for
    // it; once the shown text changes, that text is the value.
    if (shown != shownValues_.end() && shown->second.shown == found->second.text) {
        return shown->second.value;
    }
    return found->second.text;
}

void Form::setShownForm(const QString& control, TextRule shown) {
    shownForms_[control] = std::move(shown);
}

void Form::setTextRule(const QString& control, TextRule rule) {
    textRules_[control] = std::move(rule);
}

void Form::setMaxLength(const QString& control, int length) {
    ControlState& state = controls_[control];
    state.maxLength = std::max(length, 0);
    if (state.maxLength > 0 && state.text.size() > state.maxLength) {
        state.text.truncate(state.maxLength);
    }
}

void Form::setText(const QString& control, const QString& text) {
    ControlState& state = controls_[control];
    // The record is dropped before the equality check, so setting the text already shown makes
    // text() return that text as it stands.
    shownValues_.erase(control);
    if (state.text == text) {
        return;
    }
    QString changed = text;
    const auto cut = [&state](QString& value) {
        if (state.maxLength > 0 && value.size() > state.maxLength) {
            value.truncate(state.maxLength);
        }
    };
    cut(changed);
    const auto rule = textRules_.find(control);
    if (rule != textRules_.end() && rule->second) {
        changed = rule->second(changed);
        cut(changed);  // a rule may lengthen the text (ß becomes SS)
    }
    const auto shownForm = shownForms_.find(control);
    if (shownForm != shownForms_.end() && shownForm->second) {
        QString shown = shownForm->second(changed);
        if (shown != changed) {
            shownValues_[control] = {changed, shown};
            changed = std::move(shown);
        }
    }
    state.text = changed;
}

QString Form::takeFocusRequest() {
    QString request = focusRequest_;
    focusRequest_.clear();
    return request;
}

}  // namespace velorina
