#include "data/legacy/jet_catalog_check.h"

#include "data/legacy/jet_page_view.h"
#include "data/legacy/jet_property_block.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

namespace velorina {
namespace {

// The catalog table, MSysObjects, is always defined on page 2.
constexpr qint64 kCatalogPage = 2;

// A Jet 4 table definition: the counts in its first page, then one entry per real index,
// one per column, and the column names (a byte length, then the name). A definition that
// goes on over more pages continues after each next page's header.
constexpr int kDefinitionPageHeader = 8;
constexpr int kColumnCountOffset = 45;
constexpr int kRealIndexCountOffset = 51;
constexpr int kColumnsOffset = 63;
constexpr int kRealIndexEntrySize = 12;
constexpr int kColumnEntrySize = 25;
constexpr int kColumnNumberOffset = 5;
constexpr int kVariableNumberOffset = 7;
constexpr int kColumnFlagsOffset = 15;
constexpr uchar kFixedLengthColumn = 0x01;

// A row: its column count first; at its end the null mask, before it the number of
// variable-length values, before that their offsets in the row, then where their data ends.
// Rows whose offset carries this flag only point at another row; the reader skips them.
constexpr quint16 kPointerRow = 0x4000;

// A long value in a row: its 12-byte header says where the value is.
constexpr int kLongValueHeader = 12;
constexpr quint32 kLongValueInRow = 0x80000000;
constexpr quint32 kLongValueOnOnePage = 0x40000000;

quint16 half(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 word(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// Jet 4 keeps names as UTF-16, or "compressed": after FF FE, one byte per character until
// a zero byte switches to two bytes per character (and back).
QString decodeName(QByteArrayView bytes) {
    if (bytes.size() < 2 || static_cast<uchar>(bytes[0]) != 0xFF ||
        static_cast<uchar>(bytes[1]) != 0xFE) {
        QString name;
        for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
            name += QChar(half(bytes, at));
        }
        return name;
    }
    QString name;
    bool compressed = true;
    for (qsizetype at = 2; at < bytes.size();) {
        if (bytes[at] == 0) {
            compressed = !compressed;
            ++at;
        } else if (compressed) {
            name += QChar(char16_t{static_cast<uchar>(bytes[at++])});
        } else if (at + 1 < bytes.size()) {
            name += QChar(half(bytes, at));
            at += 2;
        } else {
            break;
        }
    }
    return name;
}

// The catalog table's definition, its pages joined as the reader joins them.
QByteArray catalogDefinition(const JetPageView& pages) {
    QByteArray definition;
    if (!pages.exists(kCatalogPage) ||
        pages.type(kCatalogPage) != JetPageView::kTableDefinitionPage) {
        return definition;
    }
    const auto* first = reinterpret_cast<const char*>(pages.page(kCatalogPage));
    definition.append(first, pages.pageSize());
    QSet<quint32> seen{static_cast<quint32>(kCatalogPage)};
    for (quint32 next = pages.word(kCatalogPage, JetPageView::kNextOrOwnerOffset);
         next != 0 && pages.exists(next) && !seen.contains(next);
         next = pages.word(next, JetPageView::kNextOrOwnerOffset)) {
        seen.insert(next);
        definition.append(reinterpret_cast<const char*>(pages.page(next)) + kDefinitionPageHeader,
                          pages.pageSize() - kDefinitionPageHeader);
    }
    return definition;
}

// Where a row keeps the properties: the column's number (its bit in the null mask) and its
// place among the variable-length values.
struct PropertyColumn {
    int number = 0;
    int variable = 0;
};

// The "LvProp" column of the catalog, or nothing when the catalog has none. False when the
// definition's columns or names run past its end.
bool findPropertyColumn(const QByteArray& definition, std::optional<PropertyColumn>& found) {
    if (definition.size() < kColumnsOffset) {
        return false;
    }
    const int columns = half(definition, kColumnCountOffset);
    const qint64 columnsStart =
        kColumnsOffset + qint64{kRealIndexEntrySize} * word(definition, kRealIndexCountOffset);
    qint64 at = columnsStart + qint64{kColumnEntrySize} * columns;
    if (at > definition.size()) {
        return false;
    }
    for (int column = 0; column < columns; ++column) {
        if (at + 2 > definition.size()) {
            return false;
        }
        const int length = half(definition, at);
        if (at + 2 + length > definition.size()) {
            return false;
        }
        const QString name = decodeName(QByteArrayView(definition).sliced(at + 2, length));
        at += 2 + length;
        const qint64 entry = columnsStart + qint64{kColumnEntrySize} * column;
        if (name.compare(u"LvProp", Qt::CaseInsensitive) == 0 &&
            (static_cast<uchar>(definition[entry + kColumnFlagsOffset]) & kFixedLengthColumn) ==
                0) {
            found = PropertyColumn{half(definition, entry + kColumnNumberOffset),
                                   half(definition, entry + kVariableNumberOffset)};
        }
    }
    return true;
}

class CatalogRows {
  public:
    CatalogRows(const JetPageView& pages, std::optional<PropertyColumn> properties)
        : pages_(pages), properties_(properties) {}

    bool withinPages() const {
        for (qint64 p = 1; p < pages_.pages(); ++p) {
            if (pages_.type(p) != JetPageView::kDataPage ||
                pages_.word(p, JetPageView::kNextOrOwnerOffset) != kCatalogPage) {
                continue;
            }
            for (int index = 0; index < pages_.rowCount(p); ++index) {
                const QByteArrayView row = pages_.row(p, index);
                if ((pages_.rowOffset(p, index) & kPointerRow) == 0 && !row.isEmpty() &&
                    !rowWithin(row)) {
                    return false;
                }
            }
        }
        return true;
    }

  private:
    bool rowWithin(QByteArrayView row) const {
        if (row.size() < 2) {
            return false;
        }
        const qsizetype maskSize = (half(row, 0) + 7) / 8;
        const qsizetype countAt = row.size() - maskSize - 2;
        if (countAt < 2) {
            return false;
        }
        const int values = half(row, countAt);
        const qsizetype dataEnd = countAt - 2 * (qsizetype{values} + 1);
        if (dataEnd < 2) {
            return false;
        }
        // offsets[i] is at countAt - 2 * (i + 1); the last one is where the data ends.
        const auto offset = [&](int i) -> qsizetype { return half(row, countAt - 2 * (i + 1)); };
        for (int i = 0; i < values; ++i) {
            if (offset(i) > offset(i + 1)) {
                return false;
            }
        }
        if (offset(values) > dataEnd) {
            return false;
        }
        if (!properties_ || properties_->variable >= values) {
            return true;
        }
        const qsizetype maskByte = properties_->number / 8;
        if (maskByte < maskSize && (static_cast<uchar>(row[row.size() - maskSize + maskByte]) &
                                    (1 << (properties_->number % 8))) == 0) {
            return true;  // no properties
        }
        const qsizetype start = offset(properties_->variable);
        return longValueWithin(row.sliced(start, offset(properties_->variable + 1) - start));
    }

    // A row's properties, gathered as the reader gathers a long value, then checked.
    bool longValueWithin(QByteArrayView header) const {
        if (header.isEmpty()) {
            return true;
        }
        if (header.size() < kLongValueHeader) {
            return false;
        }
        const quint32 flags = word(header, 0);
        if ((flags & kLongValueInRow) != 0) {
            return propertyBlockWithinItself(header.sliced(kLongValueHeader));
        }
        quint32 pageRow = word(header, 4);
        if ((flags & kLongValueOnOnePage) != 0) {
            const QByteArrayView value = pages_.row(pageRow);
            return !value.isEmpty() && propertyBlockWithinItself(value);
        }
        // A chain: each part starts with where the next one is (none after the last).
        QByteArray value;
        QSet<quint32> visited;
        while (pageRow != 0) {
            const QByteArrayView part = pages_.row(pageRow);
            if (part.size() < 4 || visited.contains(pageRow)) {
                return false;
            }
            visited.insert(pageRow);
            value.append(part.sliced(4));
            pageRow = word(part, 0);
        }
        return propertyBlockWithinItself(value);
    }

    const JetPageView& pages_;
    std::optional<PropertyColumn> properties_;
};

}  // namespace

bool catalogWithinPages(const JetPageView& pages) {
    const QByteArray definition = catalogDefinition(pages);
    if (definition.isEmpty()) {
        return true;  // no catalog at all: the reader refuses such a file itself
    }
    std::optional<PropertyColumn> properties;
    return findPropertyColumn(definition, properties) &&
           CatalogRows(pages, properties).withinPages();
}

}  // namespace velorina
