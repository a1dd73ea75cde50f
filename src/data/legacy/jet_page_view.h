#pragma once

#include <QByteArrayView>
#include <QtEndian>

namespace velorina {

// Read-only access to the pages of a Jet 4 file held in memory, for the checks made before
// any reader walks the file. Every accessor stays inside the bytes it was given.
class JetPageView {
  public:
    static constexpr uchar kDataPage = 0x01;
    static constexpr uchar kTableDefinitionPage = 0x02;
    static constexpr int kNextOrOwnerOffset = 4;  // definition: next page; data: the table
    static constexpr int kRowCountOffset = 12;    // data page: number of rows, then offsets
    static constexpr int kRowOffsetsStart = 14;
    static constexpr quint16 kRowOffsetMask = 0x1FFF;

    JetPageView(const uchar* data, qint64 pages, int pageSize)
        : data_(data), pages_(pages), pageSize_(pageSize) {}

    qint64 pages() const { return pages_; }
    int pageSize() const { return pageSize_; }
    bool exists(quint64 page) const { return page < static_cast<quint64>(pages_); }
    const uchar* page(qint64 p) const { return data_ + p * pageSize_; }
    uchar type(qint64 p) const { return page(p)[0]; }
    quint32 word(qint64 p, int offset) const {
        return qFromLittleEndian<quint32>(page(p) + offset);
    }
    quint16 half(qint64 p, int offset) const {
        return qFromLittleEndian<quint16>(page(p) + offset);
    }

    // The rows a data page lists (none when the list would not fit on the page).
    int rowCount(qint64 p) const {
        const int rows = half(p, kRowCountOffset);
        return kRowOffsetsStart + 2 * rows <= pageSize_ ? rows : 0;
    }
    // The offset of a row with its flag bits.
    quint16 rowOffset(qint64 p, int index) const { return half(p, kRowOffsetsStart + 2 * index); }

    // The bytes of one row of a data page: from its offset to the start of the row before
    // it (rows fill a page from its end). Empty when the row is not there.
    QByteArrayView row(qint64 p, int index) const {
        if (!exists(static_cast<quint64>(p)) || type(p) != kDataPage || index < 0 ||
            index >= rowCount(p)) {
            return {};
        }
        const int start = rowOffset(p, index) & kRowOffsetMask;
        const int end = index == 0 ? pageSize_ : rowOffset(p, index - 1) & kRowOffsetMask;
        if (start >= end || end > pageSize_) {
            return {};
        }
        return QByteArrayView(page(p) + start, end - start);
    }
    // The same, for a row named by page and row number in one word (page << 8 | row).
    QByteArrayView row(quint32 pageRow) const {
        return row(static_cast<qint64>(pageRow >> 8), static_cast<int>(pageRow & 0xFF));
    }

  private:
    const uchar* data_;
    qint64 pages_;
    int pageSize_;
};

}  // namespace velorina
