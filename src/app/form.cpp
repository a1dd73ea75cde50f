#include "app/form.h"

#include <stdexcept>

namespace velorina {

void ControlState::clearRows() {
    rows.clear();
    selectedRow = -1;
    ++rowsRevision;
}

void ControlState::addRow(const QStringList& cells) {
    rows.push_back(cells);
    ++rowsRevision;
}

void ControlState::setRows(std::vector<QStringList> newRows) {
    rows = std::move(newRows);
    selectedRow = -1;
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
    return found == controls_.end() ? QString() : found->second.text;
}

QString Form::takeFocusRequest() {
    QString request = focusRequest_;
    focusRequest_.clear();
    return request;
}

}  // namespace velorina
