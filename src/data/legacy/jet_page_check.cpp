#include "data/legacy/jet_page_check.h"

#include "data/legacy/jet_catalog_check.h"
#include "data/legacy/jet_page_view.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

#include <array>
#include <cstring>
#include <utility>

namespace velorina {
namespace {

// Page kinds, from each page's first byte.
constexpr uchar kDataPage = JetPageView::kDataPage;
constexpr uchar kTableDefinitionPage = JetPageView::kTableDefinitionPage;
constexpr uchar kIndexNodePage = 0x03;
constexpr uchar kIndexLeafPage = 0x04;

// Layout of a Jet 4 page.
constexpr int kNextOrOwnerOffset = JetPageView::kNextOrOwnerOffset;  // index: the table too
constexpr int kUsedPagesMapOffset = 55;  // first definition page: where the usage maps are
constexpr int kFreePagesMapOffset = 59;
constexpr int kIndexNeighbourOffsets[] = {8, 12, 16};  // previous, next and tail pages
constexpr quint16 kRowOffsetMask = JetPageView::kRowOffsetMask;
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
    explicit PageWalk(const JetPageView& pages) : pages_(pages), pageSize_(pages.pageSize()) {}

    bool whole() const {
        QSet<quint32> continued;
        for (qint64 p = 1; p < pages_.pages(); ++p) {
            if (pages_.type(p) == kTableDefinitionPage) {
                const quint32 next = pages_.word(p, kNextOrOwnerOffset);
                if (next != 0 && !pages_.exists(next)) {
                    return false;
                }
                continued.insert(next);
            }
        }
        for (qint64 p = 1; p < pages_.pages(); ++p) {
            switch (pages_.type(p)) {
                case kDataPage:
                    if (!dataPageWhole(p)) {
                        return false;
                    }
                    break;
                case kTableDefinitionPage:
                    if (!continued.contains(static_cast<quint32>(p)) &&
                        (!usageMapWhole(pages_.word(p, kUsedPagesMapOffset)) ||
                         !usageMapWhole(pages_.word(p, kFreePagesMapOffset)))) {
                        return false;
                    }
                    break;
                case kIndexNodePage:
                case kIndexLeafPage:
                    for (const int offset : kIndexNeighbourOffsets) {
                        const quint32 neighbour = pages_.word(p, offset);
                        if (neighbour != 0 && !pages_.exists(neighbour)) {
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
    // A data page's table exists, and so does every row its overflow rows point to. Pages
    // of long values carry a signature where other data pages name their table.
    bool dataPageWhole(qint64 p) const {
        if (std::memcmp(pages_.page(p) + kNextOrOwnerOffset, "LVAL", 4) != 0 &&
            !pages_.exists(pages_.word(p, kNextOrOwnerOffset))) {
            return false;
        }
        for (int row = 0; row < pages_.rowCount(p); ++row) {
            const quint16 offset = pages_.rowOffset(p, row);
            const int start = offset & kRowOffsetMask;
            if ((offset & kDeletedRow) == 0 && (offset & kOverflowRow) != 0 &&
                start + 4 <= pageSize_ && !pages_.exists(pages_.word(p, start) >> 8)) {
                return false;
            }
        }
        return true;
    }

    bool bitsWithinFile(const uchar* bits, qint64 bytes, quint64 firstPage) const {
        for (qint64 i = 0; i < bytes; ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                if ((bits[i] & (1 << bit)) != 0 &&
                    !pages_.exists(firstPage + static_cast<quint64>(i) * 8 + bit)) {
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
        if (!pages_.exists(pageRow >> 8)) {
            return false;
        }
        const QByteArrayView map = pages_.row(pageRow);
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
            if (!pages_.exists(bitmap) ||
                !bitsWithinFile(pages_.page(bitmap) + kBitmapPageHeader,
                                pageSize_ - kBitmapPageHeader,
                                static_cast<quint64>(entry) * pagesPerBitmap)) {
                return false;
            }
        }
        return true;
    }

    const JetPageView& pages_;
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
    const JetPageView pages(reinterpret_cast<const uchar*>(bytes.constData()), size / pageSize,
                            pageSize);
    if (!PageWalk(pages).whole()) {
        return JetPages::CutShort;
    }
    return catalogWithinPages(pages) ? JetPages::Whole : JetPages::BadCatalog;
}

}  // namespace velorina
