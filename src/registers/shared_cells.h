#pragma once

#include <QSet>
#include <QString>

#include <vector>

namespace velorina {

// The repeated texts of a list's columns (a standing, a month, a city), shared between the
// rows that hold them: a list of 100,000 members then keeps one copy of "SIM" instead of
// one per row. A column of mostly different texts (names, phones) is soon left alone.
class SharedCells {
  public:
    explicit SharedCells(size_t columns) : columns_(columns) {}

    // The text itself, or the equal text of the same column met before.
    QString share(size_t column, const QString& text);

  private:
    struct Column {
        QSet<QString> seen;
        bool sharing = true;
    };
    std::vector<Column> columns_;
};

}  // namespace velorina
