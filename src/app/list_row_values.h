#pragma once

#include "app/list_rows.h"
#include "data/connection.h"

#include <QString>
#include <QVarLengthArray>

namespace velorina {

class RecordSet;

// The values of the row a record set stands on, as it hands them over (see
// RecordSet::readRow), put into list rows as text() would read them: a text goes in as the
// engine's bytes and a number as its digits, with no string made for either. A field
// shown in two columns (a phone formatted and as stored) is read once.
class ListRowValues final : public ValueSink {
  public:
    // Reads the row the set stands on, in place of the one read before.
    void read(const RecordSet& rs);
    void take(int kind, const void* bytes, size_t length) override;

    // Adds the field at position to the row rows is building.
    void appendTo(ListRows& rows, int position);
    // Puts the field's text into text, reusing its room.
    void readText(int position, QString& text) const;

    // Room for a text a caller works on, reused row after row.
    QString text;

  private:
    // A number is copied, as the sink is only lent it; a text stays where the set keeps it.
    struct Value {
        int kind = kNullValue;
        const char* bytes = nullptr;
        qsizetype length = 0;
        qint64 integer = 0;
        double real = 0;
    };
    QVarLengthArray<Value, 48> values_;
};

// Every row the set has from where it stands, each field a cell as text() reads it.
ListRows readListRows(RecordSet& rs);

}  // namespace velorina
