#pragma once

#include "app/combo_entries.h"
#include "app/list_rows.h"

#include <QString>

#include <array>
#include <vector>

namespace velorina {

// The member register's name box: one entry a member, in record order, read from the
// member list's rows (which it shares, so opening the register makes no string per
// member). A name that several members bear is shown with each one's roll number and birth
// date, so that the secretary can tell them apart; which names are shared is found only
// when entries are first shown.
class NameBoxEntries final : public ComboEntries {
  public:
    // Where the list's rows hold what an entry shows: the code, the name, and the marks
    // of a namesake (roll number, birth day, month and year).
    struct Columns {
        qsizetype code = 0;
        qsizetype name = 1;
        std::array<qsizetype, 4> marks{};
    };

    // rows: the list's rows; order[i] is the row of entry i (empty: the rows' own order).
    NameBoxEntries(ListRows rows, std::vector<quint32> order, Columns columns);

    qsizetype size() const override;
    QString text(qsizetype index) const override;

    QString name(qsizetype index) const;
    qint64 code(qsizetype index) const;

  private:
    size_t rowOf(qsizetype index) const;
    bool shared(qsizetype index) const;
    void group() const;

    ListRows rows_;
    std::vector<quint32> order_;
    Columns columns_;
    // Found on demand: a few entries are looked up alone (a scan of the names each); past
    // that, every name is grouped at once.
    mutable std::vector<bool> shared_;
    mutable int lookups_ = 0;
};

// What tells apart members of the same name (marks holds the roll number, day, month and
// year as stored), as appendNamesakeMarks writes it.
void appendMemberMarks(QString& to, const std::array<QString, 4>& marks, qint64 code);

}  // namespace velorina
