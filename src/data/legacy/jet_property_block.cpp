#include "data/legacy/jet_property_block.h"

#include <QtEndian>

#include <cstring>
#include <optional>

namespace velorina {
namespace {

// A property block: a signature, then chunks (a 4-byte length that counts its 6-byte head,
// a kind); a chunk of names, or a chunk of property records (a 2-byte length, the kind of
// value, the index of its name, the size of its value, then the value).
constexpr int kPropertySignature = 4;
constexpr int kChunkHead = 6;
constexpr quint16 kNamesChunk = 0x80;
constexpr quint16 kLastPropertiesChunk = 0x02;
constexpr int kPropertiesHead = 6;  // a length, then the block's own name
constexpr int kPropertyRecordHead = 8;

quint16 half(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 word(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// The chunks of names and of property records in a property block.
class PropertyBlock {
  public:
    explicit PropertyBlock(QByteArrayView block) : block_(block) {}

    bool withinItself() {
        if (block_.size() < kPropertySignature ||
            (std::memcmp(block_.data(), "KKD", kPropertySignature) != 0 &&
             std::memcmp(block_.data(), "MR2", kPropertySignature) != 0)) {
            return true;  // not a property block: the reader leaves it alone
        }
        for (qsizetype at = kPropertySignature; at < block_.size();) {
            if (at + kChunkHead > block_.size()) {
                return false;
            }
            const quint32 length = word(block_, at);
            const quint16 kind = half(block_, at + 4);
            if (length < kChunkHead || length > static_cast<quint64>(block_.size() - at)) {
                return false;
            }
            const QByteArrayView chunk = block_.sliced(at + kChunkHead, length - kChunkHead);
            if (kind == kNamesChunk) {
                if (!countNames(chunk)) {
                    return false;
                }
            } else if (kind <= kLastPropertiesChunk && names_ && !recordsWithin(chunk)) {
                return false;
            }
            at += length;
        }
        return true;
    }

  private:
    bool countNames(QByteArrayView chunk) {
        qsizetype names = 0;
        for (qsizetype at = 0; at < chunk.size(); ++names) {
            if (at + 2 > chunk.size() || half(chunk, at) > chunk.size() - at - 2) {
                return false;
            }
            at += 2 + half(chunk, at);
        }
        names_ = names;
        return true;
    }

    // The reader stops at the first record that names no known property or whose value runs
    // past the chunk; every record before it must hold its head and move on.
    bool recordsWithin(QByteArrayView chunk) const {
        if (chunk.size() < kPropertiesHead || half(chunk, 4) > chunk.size() - kPropertiesHead) {
            return false;
        }
        for (qsizetype at = kPropertiesHead + half(chunk, 4); at < chunk.size();) {
            if (at + kPropertyRecordHead > chunk.size()) {
                return false;
            }
            const quint16 length = half(chunk, at);
            const quint16 name = half(chunk, at + 4);
            const quint16 size = half(chunk, at + 6);
            if (name >= *names_ || at + kPropertyRecordHead + size > chunk.size()) {
                return true;
            }
            if (length < kPropertyRecordHead) {
                return false;
            }
            at += length;
        }
        return true;
    }

    QByteArrayView block_;
    std::optional<qsizetype> names_;  // the names of the last chunk of names
};

}  // namespace

bool propertyBlockWithinItself(QByteArrayView block) {
    return PropertyBlock(block).withinItself();
}

}  // namespace velorina
