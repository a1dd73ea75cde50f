#include "data/page_cipher.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// The engine's table of crypto routines, as SQLCipher 3 lays it out: twenty function
// pointers, of which only the page signer (hmac) and the page cipher (cipher) are replaced
// here; the others are the engine's own, untouched.
extern "C" {
struct SqlcipherProvider {
    int (*activate)(void* ctx);
    int (*deactivate)(void* ctx);
    const char* (*get_provider_name)(void* ctx);
    int (*add_random)(void* ctx, void* buffer, int length);
    int (*random)(void* ctx, void* buffer, int length);
    int (*hmac)(void* ctx, unsigned char* key, int keySize, unsigned char* in, int inSize,
                unsigned char* in2, int in2Size, unsigned char* out);
    int (*kdf)(void* ctx, const unsigned char* pass, int passSize, unsigned char* salt,
               int saltSize, int workfactor, int keySize, unsigned char* key);
    int (*cipher)(void* ctx, int mode, unsigned char* key, int keySize, unsigned char* iv,
                  unsigned char* in, int inSize, unsigned char* out);
    int (*set_cipher)(void* ctx, const char* name);
    const char* (*get_cipher)(void* ctx);
    int (*get_key_sz)(void* ctx);
    int (*get_iv_sz)(void* ctx);
    int (*get_block_sz)(void* ctx);
    int (*get_hmac_sz)(void* ctx);
    int (*ctx_copy)(void* target, void* source);
    int (*ctx_cmp)(void* first, void* second);
    int (*ctx_init)(void** ctx);
    int (*ctx_free)(void** ctx);
    void* fips_status;
    void* get_provider_version;
};
int sqlcipher_register_provider(SqlcipherProvider* provider);
SqlcipherProvider* sqlcipher_get_provider();
int sqlcipher_openssl_setup(SqlcipherProvider* provider);
void* sqlcipher_malloc(int size);
}

namespace velorina {
namespace {

static_assert(sizeof(SqlcipherProvider) == 20 * sizeof(void*));

// SQLCipher 3 (on SQLite 3.11 to 3.25) has the table above; SQLCipher 4 changed it.
bool engineHasKnownTable() {
    const int version = sqlite3_libversion_number();
    return version >= 3011000 && version < 3026000;
}

// The engine these routines were written for, as it names itself: its release and the crypto
// library its stock routines call.
constexpr const char* kWrittenForCipherVersion = "3.4.1";
constexpr const char* kWrittenForProvider = "openssl";

constexpr int kCipherKeySize = 32;     // AES-256
constexpr int kIvSize = 16;            // one AES block
constexpr size_t kSignatureSize = 20;  // HMAC-SHA1
constexpr size_t kKeptKeys = 4;        // a file, its backup, a copy being made...
constexpr int kTestPageSize = 4096;    // the program's page size

using KeyBytes = std::array<unsigned char, 64>;

// A cipher or signer keyed once, for the key it was keyed with. A slot with keySize 0 is free.
struct KeyedCipher {
    KeyBytes key{};
    int keySize = 0;
    EVP_CIPHER_CTX* encrypt = nullptr;
    EVP_CIPHER_CTX* decrypt = nullptr;
};
struct KeyedSigner {
    KeyBytes key{};
    int keySize = 0;
    EVP_MAC_CTX* signer = nullptr;
};

// Frees the keyed contexts (which wipes their expanded keys) and wipes the key in the slot.
void release(KeyedCipher& kept) {
    EVP_CIPHER_CTX_free(kept.encrypt);
    EVP_CIPHER_CTX_free(kept.decrypt);
    kept.encrypt = nullptr;
    kept.decrypt = nullptr;
    OPENSSL_cleanse(kept.key.data(), kept.key.size());
    kept.keySize = 0;
}
void release(KeyedSigner& kept) {
    EVP_MAC_CTX_free(kept.signer);
    kept.signer = nullptr;
    OPENSSL_cleanse(kept.key.data(), kept.key.size());
    kept.keySize = 0;
}

using SignRoutine = int (*)(void*, unsigned char*, int, unsigned char*, int, unsigned char*, int,
                            unsigned char*);
using CipherRoutine = int (*)(void*, int, unsigned char*, int, unsigned char*, unsigned char*, int,
                              unsigned char*);

// Kept keys in a fixed number of slots, used in turn: a key never moves, so no copy of it is
// left behind in memory given back.
template <typename Keyed>
struct KeySlots {
    std::array<Keyed, kKeptKeys> slots{};
    size_t next = 0;

    Keyed* find(const unsigned char* key, int keySize) {
        for (Keyed& slot : slots) {
            if (slot.keySize == keySize &&
                CRYPTO_memcmp(slot.key.data(), key, static_cast<size_t>(keySize)) == 0) {
                return &slot;
            }
        }
        return nullptr;
    }
    // The next slot, emptied and given the key.
    Keyed& take(const unsigned char* key, int keySize) {
        Keyed& slot = slots[next];
        next = (next + 1) % slots.size();
        release(slot);
        std::memcpy(slot.key.data(), key, static_cast<size_t>(keySize));
        slot.keySize = keySize;
        return slot;
    }
    void wipe() {
        for (Keyed& slot : slots) {
            release(slot);
        }
        next = 0;
    }
};

// Whether the engine is the one the routines were written for, once found out.
enum class EngineFit { Unknown, Fits, Differs };

// The routines' state: the engine's own routines they stand in for, and the keyed ciphers
// and signers.
struct PageCipherState {
    std::mutex mutex;
    bool allowed = true;
    EngineFit fit = EngineFit::Unknown;
    SignRoutine stockSigner = nullptr;
    CipherRoutine stockCipher = nullptr;
    const char* (*stockCipherName)(void*) = nullptr;
    EVP_CIPHER* aes = nullptr;
    EVP_MAC* hmac = nullptr;
    KeySlots<KeyedCipher> ciphers;
    KeySlots<KeyedSigner> signers;
};

PageCipherState& state() {
    static PageCipherState kept;
    return kept;
}

EVP_CIPHER_CTX* keyedCipher(PageCipherState& s, const unsigned char* key, int mode) {
    KeyedCipher* entry = s.ciphers.find(key, kCipherKeySize);
    if (entry == nullptr) {
        entry = &s.ciphers.take(key, kCipherKeySize);
        entry->encrypt = EVP_CIPHER_CTX_new();
        entry->decrypt = EVP_CIPHER_CTX_new();
        for (auto [context, enc] : {std::pair{entry->encrypt, 1}, std::pair{entry->decrypt, 0}}) {
            if (context == nullptr ||
                EVP_CipherInit_ex2(context, s.aes, key, nullptr, enc, nullptr) != 1 ||
                EVP_CIPHER_CTX_set_padding(context, 0) != 1) {
                release(*entry);
                return nullptr;
            }
        }
    }
    return mode == 1 ? entry->encrypt : entry->decrypt;
}

EVP_MAC_CTX* keyedSigner(PageCipherState& s, const unsigned char* key, int keySize) {
    if (KeyedSigner* entry = s.signers.find(key, keySize)) {
        return entry->signer;
    }
    KeyedSigner& entry = s.signers.take(key, keySize);
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    entry.signer = EVP_MAC_CTX_new(s.hmac);
    if (entry.signer == nullptr ||
        EVP_MAC_init(entry.signer, key, static_cast<size_t>(keySize), params) != 1) {
        release(entry);
        return nullptr;
    }
    return entry.signer;
}

// HMAC-SHA1 of in and then in2 (a page and its number), keyed with key. Whatever fails here
// leaves the page to the engine's own routine.
int signPage(void* ctx, unsigned char* key, int keySize, unsigned char* in, int inSize,
             unsigned char* in2, int in2Size, unsigned char* out) {
    PageCipherState& s = state();
    if (in == nullptr || keySize <= 0 || keySize > static_cast<int>(KeyBytes().size())) {
        return s.stockSigner(ctx, key, keySize, in, inSize, in2, in2Size, out);
    }
    bool signed_ = false;
    {
        const std::lock_guard lock(s.mutex);
        EVP_MAC_CTX* signer = keyedSigner(s, key, keySize);
        size_t written = 0;
        // Starting again without a key keeps the one given: the key's pads are not hashed
        // anew.
        signed_ = signer != nullptr && EVP_MAC_init(signer, nullptr, 0, nullptr) == 1 &&
                  EVP_MAC_update(signer, in, static_cast<size_t>(inSize)) == 1 &&
                  EVP_MAC_update(signer, in2, static_cast<size_t>(in2Size)) == 1 &&
                  EVP_MAC_final(signer, out, &written, kSignatureSize) == 1 &&
                  written == kSignatureSize;
    }
    return signed_ ? SQLITE_OK : s.stockSigner(ctx, key, keySize, in, inSize, in2, in2Size, out);
}

bool isAes256Cbc(PageCipherState& s, void* ctx) {
    const char* name = s.stockCipherName(ctx);
    return name != nullptr && OPENSSL_strcasecmp(name, "AES-256-CBC") == 0;
}

// AES-256-CBC of a page, no padding: mode 1 enciphers, 0 deciphers. Whatever fails here
// leaves the page to the engine's own routine.
int cipherPage(void* ctx, int mode, unsigned char* key, int keySize, unsigned char* iv,
               unsigned char* in, int inSize, unsigned char* out) {
    PageCipherState& s = state();
    if (keySize != kCipherKeySize || (mode != 0 && mode != 1) || inSize <= 0 ||
        !isAes256Cbc(s, ctx)) {
        return s.stockCipher(ctx, mode, key, keySize, iv, in, inSize, out);
    }
    bool done = false;
    {
        const std::lock_guard lock(s.mutex);
        EVP_CIPHER_CTX* cipher = keyedCipher(s, key, mode);
        int written = 0;
        int last = 0;
        // Only the page's IV is set: the key stays expanded from the first page.
        done = cipher != nullptr &&
               EVP_CipherInit_ex2(cipher, nullptr, nullptr, iv, mode, nullptr) == 1 &&
               EVP_CipherUpdate(cipher, out, &written, in, inSize) == 1 &&
               EVP_CipherFinal_ex(cipher, out + written, &last) == 1 && written + last == inSize;
    }
    return done ? SQLITE_OK : s.stockCipher(ctx, mode, key, keySize, iv, in, inSize, out);
}

// The text of a pragma on a connection, or an empty text.
std::string pragmaText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return text;
}

// Asks a keyed connection in memory which release of the engine this is and which crypto
// library its routines call.
bool engineNamesItselfAsWrittenFor() {
    sqlite3* db = nullptr;
    bool fits = false;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_key(db, "probe", 5) == SQLITE_OK) {
        fits = pragmaText(db, "PRAGMA cipher_version") == kWrittenForCipherVersion &&
               pragmaText(db, "PRAGMA cipher_provider") == kWrittenForProvider;
    }
    sqlite3_close(db);
    return fits;
}

// One page enciphered, deciphered and signed by the engine's routines and by these, with a
// context the engine's routines made: true when every byte is the same both ways.
bool samePageBothWays(SqlcipherProvider& provider) {
    void* context = nullptr;
    if (provider.ctx_init(&context) != SQLITE_OK || context == nullptr) {
        return false;
    }
    std::array<unsigned char, kCipherKeySize> key{};
    std::array<unsigned char, kIvSize> iv{};
    std::array<unsigned char, 4> pageNumber{0, 0, 0, 7};
    std::vector<unsigned char> page(kTestPageSize);
    for (size_t i = 0; i < page.size(); ++i) {
        page[i] = static_cast<unsigned char>(i * 31 + 7);
    }
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<unsigned char>(0xA5 ^ (i * 13));
    }
    for (size_t i = 0; i < iv.size(); ++i) {
        iv[i] = static_cast<unsigned char>(i * 17 + 3);
    }
    std::vector<unsigned char> stock(page.size());
    std::vector<unsigned char> ours(page.size());
    std::vector<unsigned char> back(page.size());
    std::array<unsigned char, kSignatureSize> stockSignature{};
    std::array<unsigned char, kSignatureSize> ourSignature{};
    const int size = static_cast<int>(page.size());
    const bool same =
        provider.set_cipher(context, "aes-256-cbc") == SQLITE_OK &&
        provider.cipher(context, 1, key.data(), kCipherKeySize, iv.data(), page.data(), size,
                        stock.data()) == SQLITE_OK &&
        cipherPage(context, 1, key.data(), kCipherKeySize, iv.data(), page.data(), size,
                   ours.data()) == SQLITE_OK &&
        stock == ours && stock != page &&
        cipherPage(context, 0, key.data(), kCipherKeySize, iv.data(), stock.data(), size,
                   back.data()) == SQLITE_OK &&
        back == page &&
        provider.hmac(context, key.data(), kCipherKeySize, stock.data(), size, pageNumber.data(),
                      static_cast<int>(pageNumber.size()), stockSignature.data()) == SQLITE_OK &&
        signPage(context, key.data(), kCipherKeySize, stock.data(), size, pageNumber.data(),
                 static_cast<int>(pageNumber.size()), ourSignature.data()) == SQLITE_OK &&
        stockSignature == ourSignature;
    provider.ctx_free(&context);
    return same;
}

void forgetKeys(PageCipherState& s) {
    s.ciphers.wipe();
    s.signers.wipe();
}

}  // namespace

void usePageCipherCache() {
    PageCipherState& s = state();
    std::unique_lock lock(s.mutex);
    if (!s.allowed || !engineHasKnownTable()) {
        return;
    }
    if (s.fit == EngineFit::Unknown) {
        s.fit = engineNamesItselfAsWrittenFor() ? EngineFit::Fits : EngineFit::Differs;
    }
    if (s.fit != EngineFit::Fits) {
        return;
    }
    if (s.aes == nullptr) {
        s.aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        s.hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        if (s.aes == nullptr || s.hmac == nullptr) {
            return;
        }
    }
    // The engine drops its table when its last connection closes and makes a stock one
    // for the next: the table is made here instead, as the engine would, and then given
    // these two routines.
    SqlcipherProvider* provider = sqlcipher_get_provider();
    if (provider == nullptr) {
        provider = static_cast<SqlcipherProvider*>(sqlcipher_malloc(sizeof(SqlcipherProvider)));
        if (provider == nullptr) {
            return;
        }
        sqlcipher_openssl_setup(provider);
        sqlcipher_register_provider(provider);
    }
    if (provider->hmac == &signPage) {
        return;
    }
    s.stockSigner = provider->hmac;
    s.stockCipher = provider->cipher;
    s.stockCipherName = provider->get_cipher;
    // The test page runs through these routines, which take the lock themselves.
    lock.unlock();
    const bool same = samePageBothWays(*provider);
    lock.lock();
    forgetKeys(s);
    if (!same) {
        s.fit = EngineFit::Differs;
        return;
    }
    provider->hmac = &signPage;
    provider->cipher = &cipherPage;
}

void forgetPageCipherKeys() {
    PageCipherState& s = state();
    const std::lock_guard lock(s.mutex);
    forgetKeys(s);
}

bool pageCipherCacheInUse() {
    const SqlcipherProvider* provider = engineHasKnownTable() ? sqlcipher_get_provider() : nullptr;
    return provider != nullptr && provider->hmac == &signPage;
}

void allowPageCipher(bool allowed) {
    PageCipherState& s = state();
    const std::lock_guard lock(s.mutex);
    s.allowed = allowed;
    // Connections opened from now on take the engine's own routines; those open keep theirs.
    SqlcipherProvider* provider = engineHasKnownTable() ? sqlcipher_get_provider() : nullptr;
    if (!allowed && provider != nullptr && provider->hmac == &signPage) {
        provider->hmac = s.stockSigner;
        provider->cipher = s.stockCipher;
    }
}

bool pageCipherFitsEngine() {
    PageCipherState& s = state();
    const std::lock_guard lock(s.mutex);
    return s.fit == EngineFit::Fits;
}

}  // namespace velorina
