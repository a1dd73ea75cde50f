#include "data/legacy/jet_page_check.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

#include <array>
#include <cstring>
#include <utility>

namespace velorina {
namespace {

// Page kinds, from each page's first byte.
constexpr uchar kDataPage = 0x01;
constexpr uchar kTableDefinitionPage = 0x02;
constexpr uchar kIndexNodePage = 0x03;
constexpr uchar kIndexLeafPage = 0x04;

// Layout of a Jet 4 page.
constexpr int kNextOrOwnerOffset = 4;  // definition: next page; data and index: the table
constexpr int kRowCountOffset = 12;    // data page: number of rows, then their offsets
constexpr int kRowOffsetsStart = 14;
constexpr int kUsedPagesMapOffset = 55;  // first definition page: where the usage maps are
constexpr int kFreePagesMapOffset = 59;
constexpr int kIndexNeighbourOffsets[] = {8, 12, 16};  // previous, next and tail pages
constexpr quint16 kRowOffsetMask = 0x1FFF;
constexpr quint16 kDeletedRow = 0x8000;
constexpr quint16 kOverflowRow = 0x4000;
constexpr uchar kInlineMap = 0x00;     // a start page and a bitmap of the pages after it
constexpr uchar kReferenceMap = 0x01;  // the pages holding bitmaps of every page
constexpr int kBitmapPageHeader = 4;

// Access 2000 can "encrypt" a file: every page but the first is RC4-encoded with a key made
// of the page number and a value the header keeps at this offset.
constexpr int kPageKeyOffset = 0x3E;
constexpr quint32 kPageKeyMask = 0x4EBC8AFB;

void rc4(const uchar* key, int keyLength, uchar* data, qint64 length) {
    std::array<uchar, 256> state{};
    for (int i = 0; i < 256; ++i) {
        state[i] = static_cast<uchar>(i);
    }
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % keyLength]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    for (qint64 n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        data[n] ^= state[(state[i] + state[j]) & 0xFF];
    }
}

// Decodes the pages of an encoded file in place.
void decodePages(QByteArray& bytes, int pageSize) {
    const quint32 key =
        qFromLittleEndian<quint32>(bytes.constData() + kPageKeyOffset) ^ kPageKeyMask;
    if (key == 0) {
        return;
    }
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    for (qint64 p = 1; p < bytes.size() / pageSize; ++p) {
        uchar pageKey[4];
        qToLittleEndian<quint32>(key ^ static_cast<quint32>(p), pageKey);
        rc4(pageKey, 4, data + p * pageSize, pageSize);
    }
}

class PageWalk {
  public:
    PageWalk(const uchar* data, qint64 pages, int pageSize)
        : data_(data), pages_(pages), pageSize_(pageSize) {}

    bool whole() {
        QSet<quint32> continued;
        for (qint64 p = 1; p < pages_; ++p) {
            if (type(p) == kTableDefinitionPage) {
                const quint32 next = word(p, kNextOrOwnerOffset);
                if (next != 0 && !exists(next)) {
                    return false;
                }
                continued.insert(next);
            }
        }
        for (qint64 p = 1; p < pages_; ++p) {
            switch (type(p)) {
                case kDataPage:
                    if (!dataPageWhole(p)) {
                        return false;
                    }
                    break;
                case kTableDefinitionPage:
                    if (!continued.contains(static_cast<quint32>(p)) &&
                        (!usageMapWhole(word(p, kUsedPagesMapOffset)) ||
                         !usageMapWhole(word(p, kFreePagesMapOffset)))) {
                        return false;
                    }
                    break;
                case kIndexNodePage:
                case kIndexLeafPage:
                    for (const int offset : kIndexNeighbourOffsets) {
                        const quint32 neighbour = word(p, offset);
                        if (neighbour != 0 && !exists(neighbour)) {
                            return false;
                        }
                    }
                    break;
                default:
                    break;
            }
        }
        return true;
    }

  private:
    bool exists(quint64 page) const { return page < static_cast<quint64>(pages_); }
    const uchar* page(qint64 p) const { return data_ + p * pageSize_; }
    uchar type(qint64 p) const { return page(p)[0]; }
    quint32 word(qint64 p, int offset) const {
        return qFromLittleEndian<quint32>(page(p) + offset);
    }
    quint16 half(qint64 p, int offset) const {
        return qFromLittleEndian<quint16>(page(p) + offset);
    }
    int rowCount(qint64 p) const {
        const int rows = half(p, kRowCountOffset);
        return kRowOffsetsStart + 2 * rows <= pageSize_ ? rows : 0;
    }

    // A data page's table exists, and so does every row its overflow rows point to. Pages
    // of long values carry a signature where other data pages name their table.
    bool dataPageWhole(qint64 p) const {
        if (std::memcmp(page(p) + kNextOrOwnerOffset, "LVAL", 4) != 0 &&
            !exists(word(p, kNextOrOwnerOffset))) {
            return false;
        }
        for (int row = 0; row < rowCount(p); ++row) {
            const quint16 offset = half(p, kRowOffsetsStart + 2 * row);
            const int start = offset & kRowOffsetMask;
            if ((offset & kDeletedRow) == 0 && (offset & kOverflowRow) != 0 &&
                start + 4 <= pageSize_ && !exists(word(p, start) >> 8)) {
                return false;
            }
        }
        return true;
    }

    // The bytes of one row of a data page; empty when the row is not there.
    QByteArrayView row(quint32 pageRow) const {
        const qint64 p = pageRow >> 8;
        const int index = static_cast<int>(pageRow & 0xFF);
        if (type(p) != kDataPage || index >= rowCount(p)) {
            return {};
        }
        const int start = half(p, kRowOffsetsStart + 2 * index) & kRowOffsetMask;
        const int end =
            index == 0 ? pageSize_ : half(p, kRowOffsetsStart + 2 * (index - 1)) & kRowOffsetMask;
        if (start >= end || end > pageSize_) {
            return {};
        }
        return QByteArrayView(page(p) + start, end - start);
    }

    bool bitsWithinFile(const uchar* bits, qint64 bytes, quint64 firstPage) const {
        for (qint64 i = 0; i < bytes; ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                if ((bits[i] & (1 << bit)) != 0 &&
                    !exists(firstPage + static_cast<quint64>(i) * 8 + bit)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Every page a table's usage map marks exists, and so do the pages holding the map.
    bool usageMapWhole(quint32 pageRow) const {
        if (pageRow == 0) {
            return true;
        }
        if (!exists(pageRow >> 8)) {
            return false;
        }
        const QByteArrayView map = row(pageRow);
        if (map.size() < 5) {
            return true;  // no map to follow; the reader finds such a table unreadable
        }
        const auto* bytes = reinterpret_cast<const uchar*>(map.data());
        if (bytes[0] == kInlineMap) {
            return bitsWithinFile(bytes + 5, map.size() - 5, qFromLittleEndian<quint32>(bytes + 1));
        }
        if (bytes[0] != kReferenceMap) {
            return true;
        }
        const quint64 pagesPerBitmap = static_cast<quint64>(pageSize_ - kBitmapPageHeader) * 8;
        for (qsizetype entry = 0; 1 + 4 * (entry + 1) <= map.size(); ++entry) {
            const quint32 bitmap = qFromLittleEndian<quint32>(bytes + 1 + 4 * entry);
            if (bitmap == 0) {
                continue;
            }
            if (!exists(bitmap) ||
                !bitsWithinFile(page(bitmap) + kBitmapPageHeader, pageSize_ - kBitmapPageHeader,
                                static_cast<quint64>(entry) * pagesPerBitmap)) {
                return false;
            }
        }
        return true;
    }

    const uchar* data_;
    qint64 pages_;
    int pageSize_;
};

}  // namespace

JetPages checkJetPages(const QString& path, int pageSize) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return JetPages::Unreadable;
    }
    const qint64 size = file.size();
    if (size == 0 || size % pageSize != 0) {
        return JetPages::CutShort;
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() != size) {
        return JetPages::Unreadable;
    }
    decodePages(bytes, pageSize);
    return PageWalk(reinterpret_cast<const uchar*>(bytes.constData()), size / pageSize, pageSize)
                   .whole()
               ? JetPages::Whole
               : JetPages::CutShort;
}

}  // namespace velorina
