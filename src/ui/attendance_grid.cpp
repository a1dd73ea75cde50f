/*
 * Adds keyboard and mouse behaviour to RowList for attendance. The arrow keys, Home and End move a
 * current cell that stays inside the day columns, and Space emits cellToggled for that cell. Both
 * moves and mouse presses on a day column emit cellMoved, so the screen can show that day's
 * figures. Whole rows stay selected while the current index carries the column, and setCurrentCell
 * is where a cell is both made current and scrolled into view.
 */
#include "ui/attendance_grid.h"

#include <QKeyEvent>

#include <algorithm>

namespace velorina {

AttendanceGrid::AttendanceGrid(int firstDayColumn, QWidget* parent)
    : RowList(firstDayColumn, parent), firstDayColumn_(firstDayColumn) {
    // One column per day the class met: another class or quarter brings its own days.
    rows().setColumnsFollowCaptions(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void AttendanceGrid::setCurrentCell(int row, int column) {
    // An out-of-range row or column is ignored rather than clamped, so a stale position from the
    // screen leaves the grid as it was.
    if (row < 0 || row >= model()->rowCount() || column < 0 || column >= model()->columnCount()) {
        return;
    }
    const QModelIndex cell = model()->index(row, column);
    selectionModel()->setCurrentIndex(
        cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(cell);
}

void AttendanceGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const int rows = model()->rowCount();
    const int columns = model()->columnCount();
    // With no students, or no column past the name, there is no cell to move to, so every key goes
    // to RowList's own handling.
    if (rows == 0 || columns <= firstDayColumn_) {
        RowList::keyPressEvent(event);
        return;
    }
    int row = current.isValid() ? current.row() : 0;
    // A current index on a non-day column is pulled onto the first day: with firstDayColumn 1, a
    // current cell in column 0 is treated as column 1.
    int column = current.isValid() ? std::max(current.column(), firstDayColumn_) : firstDayColumn_;
    switch (event->key()) {
        case Qt::Key_Up:
            row = std::max(row - 1, 0);
            break;
        case Qt::Key_Down:
            row = std::min(row + 1, rows - 1);
            break;
        case Qt::Key_Left:
            column = std::max(column - 1, firstDayColumn_);
            break;
        case Qt::Key_Right:
            column = std::min(column + 1, columns - 1);
            break;
        case Qt::Key_Home:
            column = firstDayColumn_;
            break;
        case Qt::Key_End:
            column = columns - 1;
            break;
        // Space does not move the cell. It makes the cell current before emitting, so the row and
        // column the screen receives are the ones the grid shows.
        case Qt::Key_Space:
            setCurrentCell(row, column);
            emit cellToggled(row, column);
            event->accept();
            return;
        default:
            RowList::keyPressEvent(event);
            return;
    }
    // Only the navigation keys reach this point. They end with cellMoved even when clamping left
    // the cell where it was, for example Left on the first day.
    event->accept();
    setCurrentCell(row, column);
    emit cellMoved(column);
}

void AttendanceGrid::mousePressEvent(QMouseEvent* event) {
    // The base class handles the press first, so currentIndex already names the clicked cell;
    // clicks on a non-day column emit nothing.
    RowList::mousePressEvent(event);
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() >= firstDayColumn_) {
        emit cellMoved(current.column());
    }
}

}  // namespace velorina
