#include "app/list_rows.h"

#include "app/growing_array.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velorina {

namespace {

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
    squeeze();
}

void ListRows::squeeze() {
    if (store_) {
        store_->bytes.shrink_to_fit();
        store_->ends.shrink_to_fit();
    }
    rows_.shrink_to_fit();
}

QStringList ListRows::at(size_t row) const {
    if (row >= rows_.size()) {
        throw std::out_of_range("list row out of range");
    }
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

QString ListRows::cell(size_t row, qsizetype column) const {
    const Row& stored = rows_.at(row);
    if (column < 0 || column >= static_cast<qsizetype>(stored.cells)) {
        return {};
    }
    return cellText(stored, static_cast<quint32>(column));
}

void ListRows::cellInto(size_t row, qsizetype column, QString& into) const {
    const Row& stored = rows_.at(row);
    if (column < 0 || column >= static_cast<qsizetype>(stored.cells)) {
        into.resize(0);
        return;
    }
    const auto index = static_cast<quint32>(column);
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
    return cellText.size() == text.size() && text.compare(cellText) == 0;
}

QString ListRows::cellText(const Row& row, quint32 column) const {
    const quint32 begin =
        column == 0 ? row.start : (store_->ends[row.firstEnd + column - 1] & kEndMask);
    const quint32 stored = store_->ends[row.firstEnd + column];
    const quint32 end = stored & kEndMask;
    if (begin == end) {
        return (stored & kNullCell) != 0 ? QString() : QStringLiteral("");
    }
    const char* bytes = store_->bytes.data() + begin;
    if (row.wide) {
        return QString(reinterpret_cast<const QChar*>(bytes), (end - begin) / 2);
    }
    return QString::fromLatin1(bytes, end - begin);
}

size_t ListRows::rowBytes(const Row& row) const {
    if (row.cells == 0) {
        return 0;
    }
    return (store_->ends[row.firstEnd + row.cells - 1] & kEndMask) - row.start;
}

void ListRows::ensureStore() {
    if (!store_) {
        store_ = std::make_shared<Store>();
    }
}

ListRows::Row ListRows::store(const QStringList& cells) {
    ensureStore();
    GrowingArray<char>& bytes = store_->bytes;
    GrowingArray<quint32>& ends = store_->ends;
    qsizetype characters = 0;
    for (const QString& cell : cells) {
        characters += cell.size();
    }
    // Room for the row at two bytes a character, so that neither way overflows.
    if (bytes.size() + 2 * static_cast<size_t>(characters) + 1 > kEndMask) {
        throw std::length_error("list rows too large");
    }
    Row row;
    row.firstEnd = static_cast<quint32>(ends.size());
    row.cells = static_cast<quint32>(cells.size());
    // One byte a character, while every character fits in one.
    row.start = static_cast<quint32>(bytes.size());
    bytes.resize(bytes.size() + static_cast<size_t>(characters));
    ends.resize(ends.size() + static_cast<size_t>(cells.size()));
    char* const first = bytes.data();
    char* out = first + row.start;
    quint32* end = ends.data() + row.firstEnd;
    char16_t seen = 0;
    for (const QString& cell : cells) {
        const auto* in = reinterpret_cast<const char16_t*>(cell.constData());
        const qsizetype length = cell.size();
        for (qsizetype i = 0; i < length; ++i) {
            seen |= in[i];
            out[i] = static_cast<char>(in[i]);
        }
        out += length;
        *end++ = static_cast<quint32>(out - first) | (cell.isNull() ? kNullCell : 0u);
    }
    if (seen <= 0xff) {
        return row;
    }
    // Two bytes a character, starting on an even byte.
    bytes.resize(row.start + (row.start % 2));
    ends.resize(row.firstEnd);
    row.wide = true;
    row.start = static_cast<quint32>(bytes.size());
    bytes.resize(bytes.size() + 2 * static_cast<size_t>(characters));
    size_t at = row.start;
    for (const QString& cell : cells) {
        std::memcpy(bytes.data() + at, cell.constData(), static_cast<size_t>(cell.size()) * 2);
        at += static_cast<size_t>(cell.size()) * 2;
        ends.push_back(static_cast<quint32>(at) | (cell.isNull() ? kNullCell : 0u));
    }
    return row;
}

void ListRows::clear() {
    rows_.clear();
    store_.reset();
    usedBytes_ = 0;
}

void ListRows::push_back(const QStringList& cells) {
    rows_.push_back(store(cells));
    usedBytes_ += rowBytes(rows_.back());
}

void ListRows::insert(size_t at, const QStringList& cells) {
    const Row row = store(cells);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(std::min(at, rows_.size())), row);
    usedBytes_ += rowBytes(row);
}

void ListRows::erase(size_t at) {
    if (at >= rows_.size()) {
        return;
    }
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
    for (const size_t index : order) {
        sorted.push_back(rows_.at(index));
    }
    rows_ = std::move(sorted);
}

void ListRows::compactIfWasteful() {
    if (!store_ || store_->bytes.size() <= 2 * usedBytes_ + kToleratedWaste) {
        return;
    }
    auto own = std::make_shared<Store>();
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
            own->ends.push_back(((end & kEndMask) - row.start + start) | (end & kNullCell));
        }
        row.start = start;
        row.firstEnd = firstEnd;
    }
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
        if (rowAt(row) != other.rowAt(row)) {
            return false;
        }
    }
    return true;
}

}  // namespace velorina
