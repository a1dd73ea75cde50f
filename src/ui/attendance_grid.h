#pragma once

#include "ui/row_list.h"

namespace velorina {

// The attendance grid: students down, days across, worked with the keyboard alone. The
// arrows move the current cell (across the days only), Space marks the current cell; a
// click also chooses a cell. The first columns (key, name) are not days.
class AttendanceGrid : public RowList {
    Q_OBJECT
  public:
    AttendanceGrid(int firstDayColumn, QWidget* parent);

    // Makes the cell current, keeping its row chosen.
    void setCurrentCell(int row, int column);

  signals:
    void cellToggled(int row, int column);
    void cellMoved(int column);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int firstDayColumn_;
};

}  // namespace velorina
