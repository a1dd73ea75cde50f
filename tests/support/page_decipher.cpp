#include "support/page_decipher.h"

#include <QFile>

#include <openssl/evp.h>

namespace velorina::testing {
namespace {

// The first page starts with the file's salt, which is not enciphered.
constexpr int kSaltBytes = 16;
constexpr int kIvBytes = 16;

QByteArray decipher(const SecretBytes& key, const char* start, int length, const char* iv) {
    QByteArray plain(length, '\0');
    int written = 0;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(),
                       reinterpret_cast<const unsigned char*>(iv));
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(plain.data()), &written,
                      reinterpret_cast<const unsigned char*>(start), length);
    EVP_CIPHER_CTX_free(context);
    plain.truncate(written);
    return plain;
}

// One enciphered page image: the page's content up to its reserve, whose first bytes are
// the IV the page was enciphered with.
PlainPage decipherPage(const SecretBytes& key, const char* page, quint32 number,
                       const PageLayout& layout) {
    const int first = number == 1 ? kSaltBytes : 0;
    const char* iv = page + layout.pageSize - layout.reserve;
    return {number, decipher(key, page + first, layout.pageSize - layout.reserve - first, iv)};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 bigEndian32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (quint32{b[0]} << 24) | (quint32{b[1]} << 16) | (quint32{b[2]} << 8) | b[3];
}

}  // namespace

PageLayout pageLayoutOf(const QString& path, const SecretBytes& key) {
    const QByteArray file = readAll(path);
    // Bytes 16..23 of the plain header: the page size, the format numbers, the reserve and
    // the fixed payload fractions 64, 32, 32.
    for (const int pageSize : {1024, 4096, 8192, 16384, 32768, 65536}) {
        for (const int reserve : {48, 80}) {
            if (file.size() < pageSize) {
                continue;
            }
            const QByteArray plain = decipher(key, file.constData() + kSaltBytes, 32,
                                              file.constData() + pageSize - reserve);
            const auto* header = reinterpret_cast<const unsigned char*>(plain.constData());
            const int storedSize = pageSize == 65536 ? 1 : pageSize;
            if (plain.size() == 32 && header[0] == (storedSize >> 8) &&
                header[1] == (storedSize & 0xFF) && header[4] == reserve && header[5] == 64 &&
                header[6] == 32 && header[7] == 32) {
                return {pageSize, reserve};
            }
        }
    }
    return {};
}

std::vector<PlainPage> decipherDatabasePages(const QString& path, const SecretBytes& key) {
    const PageLayout layout = pageLayoutOf(path, key);
    if (layout.pageSize == 0) {
        return {};
    }
    const QByteArray file = readAll(path);
    std::vector<PlainPage> pages;
    for (qsizetype offset = 0; offset + layout.pageSize <= file.size(); offset += layout.pageSize) {
        pages.push_back(decipherPage(key, file.constData() + offset,
                                     static_cast<quint32>(offset / layout.pageSize) + 1, layout));
    }
    return pages;
}

std::vector<PlainPage> decipherJournalPages(const QString& journalPath, const SecretBytes& key,
                                            int pageSize, int reserve) {
    const QByteArray journal = readAll(journalPath);
    // The header: 8 bytes of magic, the record count, the checksum seed, the file's size in
    // pages, the sector size and the page size, padded to one sector. Then each record: the
    // page's number, the page as it was on the disk, and a checksum.
    constexpr int kHeaderFields = 28;
    if (journal.size() < kHeaderFields || pageSize <= 0) {
        return {};
    }
    const qsizetype sector = bigEndian32(journal.constData() + 20);
    const PageLayout layout{pageSize, reserve};
    std::vector<PlainPage> pages;
    for (qsizetype offset = sector; offset + 4 + pageSize + 4 <= journal.size();
         offset += 4 + pageSize + 4) {
        const quint32 number = bigEndian32(journal.constData() + offset);
        if (number == 0) {
            break;
        }
        pages.push_back(decipherPage(key, journal.constData() + offset + 4, number, layout));
    }
    return pages;
}

}  // namespace velorina::testing
