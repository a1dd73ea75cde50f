#pragma once

#include <QString>

#include <optional>

namespace velorina {

class DataStore;

// Reads a roll number as the register writes it: whole digits with "." grouping thousands
// ("1.235" is 1235, "50" is 50). Nothing for empty or other text.
std::optional<qint64> readRollNumber(const QString& text);

// The number after last, written "#,##0" ("999" gives "1.000"). Throws when last is not
// a roll number (a counter that was never set up).
QString rollNumberAfter(const QString& last, qint64 increment = 1);

// The member roll counter (TBNumeracao): draws the number the next member gets and moves
// the counter on to the number a member was registered with.
class MemberRollNumbering {
  public:
    explicit MemberRollNumbering(DataStore& store) : store_(store) {}

    // Reads the counter row: its key and the last number issued. With no counter row both
    // keep what an earlier read found.
    void LoadNumeracao();
    // The next number, "#,##0", from the last read (throws when there is none).
    QString apuranumeracao() const;

    // The roll number a new member is stored with, inside the caller's write unit (begun
    // as the file's writer). shown is the roll number box's text. While it still holds the
    // number proposed at the last draw, the counter is read again and its next number is
    // given: another station may have issued the proposed number since. A number the user
    // typed herself is hers to give.
    QString claim(const QString& shown);

    // Sets the counter to the number a member was just stored with. It runs inside the
    // caller's unit of work, so that the member row and the counter step are kept or
    // dropped together. Throws when rollNumber is not a number or the counter row is gone.
    void issue(const QString& rollNumber);

    const QString& lastNumber() const { return lastNumber_; }

  private:
    struct CounterRow {
        qint64 code = 0;
        QString last;
    };
    // Reads the counter row in the caller's unit of work; none when the table is empty.
    std::optional<CounterRow> readCounter();

    DataStore& store_;
    std::optional<qint64> counterCode_;
    QString lastNumber_;
};

}  // namespace velorina
