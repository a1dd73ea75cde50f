#include "app/list_rows.h"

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

bool fitsLatin1(const QStringList& cells) {
    for (const QString& cell : cells) {
        for (const QChar c : cell) {
            if (c.unicode() > 0xff) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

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
    std::vector<char>& bytes = store_->bytes;
    std::vector<quint32>& ends = store_->ends;
    Row row;
    row.wide = !fitsLatin1(cells);
    if (row.wide && bytes.size() % 2 != 0) {
        bytes.push_back(0);  // a wide row's characters start on an even byte
    }
    qsizetype characters = 0;
    for (const QString& cell : cells) {
        characters += cell.size();
    }
    const size_t added = static_cast<size_t>(characters) * (row.wide ? 2 : 1);
    if (bytes.size() + added > kEndMask) {
        throw std::length_error("list rows too large");
    }
    row.start = static_cast<quint32>(bytes.size());
    row.firstEnd = static_cast<quint32>(ends.size());
    row.cells = static_cast<quint32>(cells.size());
    size_t at = bytes.size();
    bytes.resize(at + added);
    for (const QString& cell : cells) {
        if (row.wide) {
            std::memcpy(bytes.data() + at, cell.constData(), static_cast<size_t>(cell.size()) * 2);
            at += static_cast<size_t>(cell.size()) * 2;
        } else {
            char* out = bytes.data() + at;
            for (const QChar c : cell) {
                *out++ = static_cast<char>(c.unicode());
            }
            at += static_cast<size_t>(cell.size());
        }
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
        own->bytes.insert(own->bytes.end(), store_->bytes.begin() + row.start,
                          store_->bytes.begin() + static_cast<std::ptrdiff_t>(row.start + length));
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
