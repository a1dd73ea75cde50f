/*
 * Keeps list rows in one growable byte buffer of cell texts plus an array of 32-bit cell ends,
 * both held in a Store that copies share through shared_ptr. A Row gives its first byte, its first
 * end, its cell count and whether it is wide. Each cell runs from the previous cell's end, or the
 * row start, to its own end. New rows are written only at the buffer's end, through startRow, the
 * append calls and finishRow. erase and replace track bytes in use, and compactIfWasteful gives a
 * copy its own Store.
 */
#include "app/list_rows.h"

#include "app/growing_array.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace velorina {

namespace {

// An end's low 31 bits are a byte offset and its high bit flags a null cell, so requireRoom keeps
// every offset below that bit.
constexpr quint32 kNullCell = 0x80000000u;
constexpr quint32 kEndMask = 0x7fffffffu;
// A buffer may hold this much more than its copy's rows before the copy takes its own.
constexpr size_t kToleratedWaste = size_t{1} << 20;

}  // namespace

struct ListRows::Store {
    GrowingArray<char> bytes;
    GrowingArray<quint32> ends;
};

ListRows::ListRows(const std::vector<QStringList>& rows) {
    rows_.reserve(rows.size());
    for (const QStringList& row : rows) {
        push_back(row);
    }
    // Gives back the spare room that doubling growth left in the buffers and the row vector.
    squeeze();
}

void ListRows::squeeze() {
    if (store_) {
        // Other copies reach the buffer only through the shared Store, so a move of its memory
        // here is seen by all of them.
        store_->bytes.shrink_to_fit();
        store_->ends.shrink_to_fit();
    }
    rows_.shrink_to_fit();
}

QStringList ListRows::at(size_t row) const {
    if (row >= rows_.size()) {
        throw std::out_of_range("list row out of range");
    }
    // Checks the index here; operator[] goes straight to rowAt without a check.
    return rowAt(row);
}

QStringList ListRows::rowAt(size_t row) const {
    const Row& stored = rows_[row];
    QStringList cells;
    cells.reserve(stored.cells);
    for (quint32 column = 0; column < stored.cells; ++column) {
        cells << cellText(stored, column);
    }
    return cells;
}

qsizetype ListRows::cellCount(size_t row) const {
    return rows_.at(row).cells;
}

// A row past the end throws through rows_.at, while a column past the row's last cell gives a null
// QString.
QString ListRows::cell(size_t row, qsizetype column) const {
    const Row& stored = rows_.at(row);
    if (column < 0 || column >= static_cast<qsizetype>(stored.cells)) {
        return {};
    }
    return cellText(stored, static_cast<quint32>(column));
}

void ListRows::cellInto(size_t row, qsizetype column, QString& into) const {
    // Cells are located as in cellText. A narrow row's bytes are Latin-1, so each byte widens to
    // the same UTF-16 unit, while a wide row is copied as it is.
    const Row& stored = rows_.at(row);
    if (column < 0 || column >= static_cast<qsizetype>(stored.cells)) {
        // Empty and null cells both leave into empty, with its room kept.
        into.resize(0);
        return;
    }
    const auto index = static_cast<quint32>(column);
    // For example, a narrow row starting at byte 100 with cells "Ana", "" and "Rio" has ends 103,
    // 103 and 106, so cell 2 spans bytes 103 to 106.
    const quint32 begin =
        index == 0 ? stored.start : (store_->ends[stored.firstEnd + index - 1] & kEndMask);
    const quint32 end = store_->ends[stored.firstEnd + index] & kEndMask;
    const char* bytes = store_->bytes.data() + begin;
    const qsizetype length = stored.wide ? (end - begin) / 2 : end - begin;
    into.resize(length);
    char16_t* out = reinterpret_cast<char16_t*>(into.data());
    if (stored.wide) {
        std::memcpy(out, bytes, static_cast<size_t>(length) * 2);
    } else {
        for (qsizetype i = 0; i < length; ++i) {
            out[i] = static_cast<unsigned char>(bytes[i]);
        }
    }
}

bool ListRows::cellEquals(size_t row, qsizetype column, QStringView text) const {
    const Row& stored = rows_.at(row);
    if (column < 0 || column >= static_cast<qsizetype>(stored.cells)) {
        // A missing cell equals only an empty text; a null cell also compares as empty.
        return text.isEmpty();
    }
    const auto index = static_cast<quint32>(column);
    const quint32 begin =
        index == 0 ? stored.start : (store_->ends[stored.firstEnd + index - 1] & kEndMask);
    const quint32 end = store_->ends[stored.firstEnd + index] & kEndMask;
    const char* bytes = store_->bytes.data() + begin;
    if (stored.wide) {
        const QStringView cellText(reinterpret_cast<const QChar*>(bytes), (end - begin) / 2);
        return cellText == text;
    }
    const QLatin1StringView cellText(bytes, end - begin);
    // The sizes are checked first so that texts of different lengths fail without a compare.
    return cellText.size() == text.size() && text.compare(cellText) == 0;
}

char16_t ListRows::CellSpan::at(qsizetype i) const {
    if (wide) {
        char16_t unit;
        // memcpy reads the unit without depending on how the buffer happens to be aligned.
        std::memcpy(&unit, bytes + i * 2, sizeof unit);
        return unit;
    }
    return static_cast<unsigned char>(bytes[i]);
}

ListRows::CellSpan ListRows::cellSpan(size_t row, qsizetype column) const {
    const Row& stored = rows_.at(row);
    if (column < 0 || column >= static_cast<qsizetype>(stored.cells)) {
        // An empty span, which the number, hash and equality helpers treat as an empty text.
        return {};
    }
    const auto index = static_cast<quint32>(column);
    const quint32 begin =
        index == 0 ? stored.start : (store_->ends[stored.firstEnd + index - 1] & kEndMask);
    const quint32 end = store_->ends[stored.firstEnd + index] & kEndMask;
    const qsizetype bytes = end - begin;
    return {store_->bytes.data() + begin, stored.wide ? bytes / 2 : bytes, stored.wide};
}

std::optional<qint64> ListRows::cellNumber(size_t row, qsizetype column) const {
    const CellSpan span = cellSpan(row, column);
    // For example, "-42" sets negative, skips the sign, builds 4 and then 42, and returns -42.
    // Empty text, a lone "-", "+5" and " 5" all give none, and "007" gives 7.
    const bool negative = span.length > 0 && span.at(0) == u'-';
    const qsizetype first = negative ? 1 : 0;
    // Eighteen digits always fit in a qint64.
    if (span.length == first || span.length - first > 18) {
        return std::nullopt;
    }
    qint64 number = 0;
    for (qsizetype i = first; i < span.length; ++i) {
        const char16_t unit = span.at(i);
        if (unit < u'0' || unit > u'9') {
            return std::nullopt;
        }
        number = number * 10 + (unit - u'0');
    }
    return negative ? -number : number;
}

size_t ListRows::cellHash(size_t row, qsizetype column) const {
    // FNV-1a over the characters, so that a row held two bytes a character hashes its
    // texts as a row of one byte a character does.
    const CellSpan span = cellSpan(row, column);
    quint64 hash = 14695981039346656037ULL;
    for (qsizetype i = 0; i < span.length; ++i) {
        // Mixing each UTF-16 unit, rather than each stored byte, keeps the hash in step with
        // cellsEqual.
        hash = (hash ^ span.at(i)) * 1099511628211ULL;
    }
    return static_cast<size_t>(hash);
}

bool ListRows::cellsEqual(size_t row, size_t otherRow, qsizetype column) const {
    const CellSpan one = cellSpan(row, column);
    const CellSpan other = cellSpan(otherRow, column);
    if (one.length != other.length) {
        return false;
    }
    // Equal widths allow one byte compare; mixed widths compare unit by unit through CellSpan::at.
    if (one.wide == other.wide) {
        const auto bytes = static_cast<size_t>(one.length) * (one.wide ? 2 : 1);
        return bytes == 0 || std::memcmp(one.bytes, other.bytes, bytes) == 0;
    }
    for (qsizetype i = 0; i < one.length; ++i) {
        if (one.at(i) != other.at(i)) {
            return false;
        }
    }
    return true;
}

QString ListRows::cellText(const Row& row, quint32 column) const {
    const quint32 begin =
        column == 0 ? row.start : (store_->ends[row.firstEnd + column - 1] & kEndMask);
    const quint32 stored = store_->ends[row.firstEnd + column];
    const quint32 end = stored & kEndMask;
    if (begin == end) {
        // The null flag on the end is the only thing that tells a null cell from an empty one.
        return (stored & kNullCell) != 0 ? QString() : QStringLiteral("");
    }
    const char* bytes = store_->bytes.data() + begin;
    if (row.wide) {
        return QString(reinterpret_cast<const QChar*>(bytes), (end - begin) / 2);
    }
    return QString::fromLatin1(bytes, end - begin);
}

size_t ListRows::rowBytes(const Row& row) const {
    // Without this early return, a row with no cells would read the end just before its own.
    if (row.cells == 0) {
        return 0;
    }
    // A wide row's padding byte lies before start, so it is not counted as used.
    return (store_->ends[row.firstEnd + row.cells - 1] & kEndMask) - row.start;
}

void ListRows::ensureStore() {
    if (!store_) {
        // The Store is made on the first row. After clear drops it, the next row starts a new one
        // while other copies keep the old.
        store_ = std::make_shared<Store>();
    }
}

ListRows::Row ListRows::store(const QStringList& cells) {
    startRow();
    for (const QString& cell : cells) {
        appendCell(cell, cell.isNull());
    }
    // The row is only returned; the caller decides where it goes in rows_.
    return builtRow();
}

void ListRows::startRow() {
    ensureStore();
    building_ = Row();
    // The row starts at the current end of the shared buffer, past everything any copy refers to.
    building_.start = static_cast<quint32>(store_->bytes.size());
    building_.firstEnd = static_cast<quint32>(store_->ends.size());
}

namespace {

void requireRoom(size_t used, size_t more) {
    // Throws std::length_error before an offset could reach the null flag bit.
    if (used + more + 2 > kEndMask) {
        throw std::length_error("list rows too large");
    }
}

}  // namespace

void ListRows::appendCell(QStringView text, bool isNull) {
    if (!building_.wide) {
        const auto* in = reinterpret_cast<const char16_t*>(text.data());
        char16_t seen = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The OR of all units exceeds 0xff exactly when some unit lies outside Latin-1. For
            // example, "José" stays narrow while "€" widens the row, and every later cell of a
            // wide row is stored wide.
            seen |= in[i];
        }
        if (seen > 0xff) {
            widenBuildingRow();
        } else {
            GrowingArray<char>& bytes = store_->bytes;
            requireRoom(bytes.size(), static_cast<size_t>(text.size()));
            const size_t at = bytes.size();
            // Each unit is at most 0xff here, so truncating it to char keeps its Latin-1 value.
            bytes.resize(at + static_cast<size_t>(text.size()));
            for (qsizetype i = 0; i < text.size(); ++i) {
                bytes[at + static_cast<size_t>(i)] = static_cast<char>(in[i]);
            }
            store_->ends.push_back(static_cast<quint32>(bytes.size()) | (isNull ? kNullCell : 0u));
            return;
        }
    }
    appendWide(text, isNull);
}

// Decodes UTF-8 straight into the row while every character fits in one byte (plain ASCII
// and the two-byte forms of Latin-1, as Portuguese text is); any other text goes through
// Qt's decoder, which also replaces malformed bytes as it always does.
void ListRows::appendUtf8Cell(QByteArrayView utf8, bool isNull) {
    if (!building_.wide) {
        // Decoded text is never longer than its UTF-8, so the bytes are sized to the input,
        // decoded in place, and then trimmed.
        GrowingArray<char>& bytes = store_->bytes;
        requireRoom(bytes.size(), static_cast<size_t>(utf8.size()));
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(utf8.size()));
        char* out = bytes.data() + at;
        const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
        const qsizetype length = utf8.size();
        bool latin1 = true;
        for (qsizetype i = 0; i < length; ++i) {
            // Eight bytes at a time while they are all ASCII, as most of a register is.
            while (i + 8 <= length) {
                quint64 eight = 0;
                std::memcpy(&eight, in + i, sizeof eight);
                // The mask picks out the top bit of each of the eight bytes; any set bit ends the
                // fast copy.
                if ((eight & 0x8080808080808080ull) != 0) {
                    break;
                }
                std::memcpy(out, &eight, sizeof eight);
                out += 8;
                i += 8;
            }
            if (i == length) {
                break;
            }
            const unsigned char byte = in[i];
            if (byte < 0x80) {
                *out++ = static_cast<char>(byte);
            } else if ((byte == 0xc2 || byte == 0xc3) && i + 1 < length &&
                       (in[i + 1] & 0xc0) == 0x80) {
                *out++ = static_cast<char>(((byte & 0x1f) << 6) | (in[i + 1] & 0x3f));
                ++i;
            } else {
                // Other lead bytes, a stray continuation byte or a truncated sequence all send the
                // cell to Qt's decoder.
                latin1 = false;
                break;
            }
        }
        if (latin1) {
            bytes.resize(static_cast<size_t>(out - bytes.data()));
            store_->ends.push_back(static_cast<quint32>(bytes.size()) | (isNull ? kNullCell : 0u));
            return;
        }
        // The partly written bytes are discarded. No end was pushed, so appendCell writes the cell
        // again from the start.
        bytes.resize(at);
    }
    appendCell(QString::fromUtf8(utf8), isNull);
}

// Turns the row being built to two bytes a character, starting on an even byte.
void ListRows::widenBuildingRow() {
    GrowingArray<char>& bytes = store_->bytes;
    GrowingArray<quint32>& ends = store_->ends;
    const quint32 oldStart = building_.start;
    // The copy is needed because widening in place would overwrite Latin-1 bytes not yet read, and
    // resize may move the buffer.
    const std::string latin1(bytes.data() + oldStart, bytes.size() - oldStart);
    // A wide row must start on an even byte. For example, oldStart 101 becomes 102, and a cell end
    // of 104 becomes 102 + 2 × 3 = 108.
    const quint32 newStart = oldStart + (oldStart % 2);
    requireRoom(newStart, 2 * latin1.size());
    bytes.resize(newStart + 2 * latin1.size());
    auto* out = reinterpret_cast<char16_t*>(bytes.data() + newStart);
    for (size_t i = 0; i < latin1.size(); ++i) {
        out[i] = static_cast<unsigned char>(latin1[i]);
    }
    for (size_t cell = building_.firstEnd; cell < ends.size(); ++cell) {
        const quint32 end = ends[cell];
        // Each cell's null flag is kept while its offset is rebased.
        ends[cell] = (newStart + 2 * ((end & kEndMask) - oldStart)) | (end & kNullCell);
    }
    building_.start = newStart;
    building_.wide = true;
}

void ListRows::appendWide(QStringView text, bool isNull) {
    GrowingArray<char>& bytes = store_->bytes;
    // The length is in bytes, two for each UTF-16 unit.
    const size_t length = 2 * static_cast<size_t>(text.size());
    requireRoom(bytes.size(), length);
    bytes.append(reinterpret_cast<const char*>(text.data()), length);
    store_->ends.push_back(static_cast<quint32>(bytes.size()) | (isNull ? kNullCell : 0u));
}

ListRows::Row ListRows::builtRow() {
    // The cell count is the number of ends pushed since startRow.
    building_.cells = static_cast<quint32>(store_->ends.size()) - building_.firstEnd;
    return building_;
}

void ListRows::finishRow() {
    rows_.push_back(builtRow());
    usedBytes_ += rowBytes(rows_.back());
}

void ListRows::clear() {
    rows_.clear();
    // Drops only this copy's share of the Store.
    store_.reset();
    usedBytes_ = 0;
}

void ListRows::push_back(const QStringList& cells) {
    rows_.push_back(store(cells));
    usedBytes_ += rowBytes(rows_.back());
}

void ListRows::insert(size_t at, const QStringList& cells) {
    const Row row = store(cells);
    // A position past the end appends; the texts still go at the buffer's end whatever the
    // position.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(std::min(at, rows_.size())), row);
    usedBytes_ += rowBytes(row);
}

void ListRows::erase(size_t at) {
    if (at >= rows_.size()) {
        return;
    }
    // The old texts stay in the buffer and only stop counting as used.
    usedBytes_ -= rowBytes(rows_[at]);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    compactIfWasteful();
}

void ListRows::replace(size_t at, const QStringList& cells) {
    if (at >= rows_.size()) {
        return;
    }
    usedBytes_ -= rowBytes(rows_[at]);
    rows_[at] = store(cells);
    usedBytes_ += rowBytes(rows_[at]);
    compactIfWasteful();
}

void ListRows::reorder(const std::vector<size_t>& order) {
    std::vector<Row> sorted;
    sorted.reserve(order.size());
    // Only the Row records move; the texts stay where they are. rows_.at throws for an index past
    // the end.
    for (const size_t index : order) {
        sorted.push_back(rows_.at(index));
    }
    rows_ = std::move(sorted);
}

void ListRows::compactIfWasteful() {
    // For example, 300,000 bytes in use allow a buffer of up to 600,000 + 1,048,576 bytes before
    // the rows move into their own Store.
    if (!store_ || store_->bytes.size() <= 2 * usedBytes_ + kToleratedWaste) {
        return;
    }
    auto own = std::make_shared<Store>();
    // The extra room covers at most one padding byte for each row.
    own->bytes.reserve(usedBytes_ + rows_.size());
    for (Row& row : rows_) {
        if (row.wide && own->bytes.size() % 2 != 0) {
            own->bytes.push_back(0);
        }
        const auto start = static_cast<quint32>(own->bytes.size());
        const auto firstEnd = static_cast<quint32>(own->ends.size());
        const size_t length = rowBytes(row);
        own->bytes.append(store_->bytes.data() + row.start, length);
        for (quint32 column = 0; column < row.cells; ++column) {
            const quint32 end = store_->ends[row.firstEnd + column];
            // Each end is rebased from the old row start to the new one, and its null flag is
            // kept.
            own->ends.push_back(((end & kEndMask) - row.start + start) | (end & kNullCell));
        }
        row.start = start;
        row.firstEnd = firstEnd;
    }
    // Other copies keep the old Store through their own shared_ptr.
    store_ = std::move(own);
}

std::vector<QStringList> ListRows::toVector() const {
    std::vector<QStringList> rows;
    rows.reserve(rows_.size());
    for (size_t row = 0; row < rows_.size(); ++row) {
        rows.push_back(rowAt(row));
    }
    return rows;
}

bool ListRows::operator==(const ListRows& other) const {
    if (rows_.size() != other.rows_.size()) {
        return false;
    }
    for (size_t row = 0; row < rows_.size(); ++row) {
        // Rows are compared as made QStringLists, so a narrow row and a wide row with the same
        // texts compare equal.
        if (rowAt(row) != other.rowAt(row)) {
            return false;
        }
    }
    return true;
}

}  // namespace velorina
