/*
 * Collects the field values of one record-set row through the ValueSink interface and writes them
 * into a ListRows row being built. read empties the value list and hands this sink to the set.
 * Each take call appends one Value, so a field's position is the order of its take call. appendTo
 * and readText read those values by position. readListRows repeats read, startRow, one appendTo a
 * field and finishRow for each row left in the set.
 */
#include "app/list_row_values.h"

#include "data/record_set.h"

#include <charconv>
#include <cstring>
#include <iterator>

namespace velorina {

void ListRowValues::read(const RecordSet& rs) {
    // Clearing first makes positions count from zero again for each new row.
    values_.clear();
    rs.readRow(*this);
}

void ListRowValues::take(int kind, const void* bytes, size_t length) {
    Value value;
    value.kind = kind;
    // Numbers are copied out of the lent bytes. Every other kind, null included, keeps the pointer
    // and length as given.
    if (kind == kIntegerValue) {
        std::memcpy(&value.integer, bytes, sizeof value.integer);
    } else if (kind == kRealValue) {
        std::memcpy(&value.real, bytes, sizeof value.real);
    } else {
        value.bytes = static_cast<const char*>(bytes);
        value.length = static_cast<qsizetype>(length);
    }
    values_.push_back(value);
}

// Reads the value at position, so position must be below the number of take calls since the last
// read.
void ListRowValues::readText(int position, QString& text) const {
    const Value& value = values_[position];
    switch (value.kind) {
        case kIntegerValue:
            text.setNum(value.integer);
            break;
        case kRealValue:
            text = valueText(QVariant(value.real));
            break;
        case kNullValue:
            // A null field gives a null QString, which a caller can tell apart from an empty text.
            text = QString();
            break;
        default: {
            // Plain ASCII (a phone's digits) is copied into the room text already has.
            const auto* bytes = reinterpret_cast<const unsigned char*>(value.bytes);
            // The text is sized first and then filled one unit at a time. At the first byte of
            // 0x80 or more the loop gives up and decodes the whole value as UTF-8, so text ends up
            // holding the full value either way.
            text.resize(value.length);
            char16_t* out = reinterpret_cast<char16_t*>(text.data());
            for (qsizetype i = 0; i < value.length; ++i) {
                if (bytes[i] >= 0x80) {
                    text = QString::fromUtf8(value.bytes, value.length);
                    return;
                }
                out[i] = bytes[i];
            }
        }
    }
}

void ListRowValues::appendTo(ListRows& rows, int position) {
    const Value& value = values_[position];
    switch (value.kind) {
        case kIntegerValue: {
            char digits[24];
            // A qint64 needs at most 20 characters with its minus sign, so the 24-character buffer
            // always holds the result.
            const auto written = std::to_chars(std::begin(digits), std::end(digits), value.integer);
            rows.appendUtf8Cell(QByteArrayView(digits, written.ptr - digits));
            break;
        }
        case kNullValue:
            rows.appendCell({}, true);
            break;
        case kTextValue:
        // Text and blob bytes go in undecoded; appendUtf8Cell decides whether the row can keep one
        // byte a character.
        case kBlobValue:
            rows.appendUtf8Cell(QByteArrayView(value.bytes, value.length));
            break;
        default:
            // Reals, and any other kind, go through readText into the reused text member and then
            // in as a QString.
            readText(position, text);
            rows.appendCell(text);
    }
}

ListRows readListRows(RecordSet& rs) {
    ListRows rows;
    ListRowValues values;
    for (; !rs.eof(); rs.moveNext()) {
        values.read(rs);
        rows.startRow();
        for (int position = 0; position < rs.fieldCount(); ++position) {
            values.appendTo(rows, position);
        }
        rows.finishRow();
    }
    return rows;
}

}  // namespace velorina
