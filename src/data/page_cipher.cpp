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

constexpr int kCipherKeySize = 32;     // AES-256
constexpr size_t kSignatureSize = 20;  // HMAC-SHA1
constexpr size_t kKeptKeys = 4;        // a file, its backup, a copy being made...

using KeyBytes = std::array<unsigned char, 64>;

// A cipher or signer keyed once, for the key it was keyed with.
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

void release(KeyedCipher& kept) {
    EVP_CIPHER_CTX_free(kept.encrypt);  // wipes the expanded key
    EVP_CIPHER_CTX_free(kept.decrypt);
    OPENSSL_cleanse(kept.key.data(), kept.key.size());
}
void release(KeyedSigner& kept) {
    EVP_MAC_CTX_free(kept.signer);
    OPENSSL_cleanse(kept.key.data(), kept.key.size());
}

// The routines' state: the engine's own routines they stand in for, and the keyed ciphers
// and signers, most recently keyed last.
struct PageCipherState {
    std::mutex mutex;
    int (*stockSigner)(void*, unsigned char*, int, unsigned char*, int, unsigned char*, int,
                       unsigned char*) = nullptr;
    int (*stockCipher)(void*, int, unsigned char*, int, unsigned char*, unsigned char*, int,
                       unsigned char*) = nullptr;
    const char* (*stockCipherName)(void*) = nullptr;
    EVP_CIPHER* aes = nullptr;
    EVP_MAC* hmac = nullptr;
    std::vector<KeyedCipher> ciphers;
    std::vector<KeyedSigner> signers;
};

PageCipherState& state() {
    static PageCipherState kept;
    return kept;
}

template <typename Keyed>
Keyed* findKeyed(std::vector<Keyed>& kept, const unsigned char* key, int keySize) {
    for (Keyed& entry : kept) {
        if (entry.keySize == keySize && CRYPTO_memcmp(entry.key.data(), key, keySize) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

template <typename Keyed>
Keyed& makeRoom(std::vector<Keyed>& kept, const unsigned char* key, int keySize) {
    if (kept.size() >= kKeptKeys) {
        release(kept.front());
        kept.erase(kept.begin());
    }
    Keyed& entry = kept.emplace_back();
    std::memcpy(entry.key.data(), key, static_cast<size_t>(keySize));
    entry.keySize = keySize;
    return entry;
}

EVP_CIPHER_CTX* keyedCipher(PageCipherState& s, const unsigned char* key, int mode) {
    KeyedCipher* entry = findKeyed(s.ciphers, key, kCipherKeySize);
    if (entry == nullptr) {
        entry = &makeRoom(s.ciphers, key, kCipherKeySize);
        entry->encrypt = EVP_CIPHER_CTX_new();
        entry->decrypt = EVP_CIPHER_CTX_new();
        for (auto [context, enc] : {std::pair{entry->encrypt, 1}, std::pair{entry->decrypt, 0}}) {
            if (context == nullptr ||
                EVP_CipherInit_ex2(context, s.aes, key, nullptr, enc, nullptr) != 1 ||
                EVP_CIPHER_CTX_set_padding(context, 0) != 1) {
                release(*entry);
                s.ciphers.pop_back();
                return nullptr;
            }
        }
    }
    return mode == 1 ? entry->encrypt : entry->decrypt;
}

EVP_MAC_CTX* keyedSigner(PageCipherState& s, const unsigned char* key, int keySize) {
    if (KeyedSigner* entry = findKeyed(s.signers, key, keySize)) {
        return entry->signer;
    }
    KeyedSigner& entry = makeRoom(s.signers, key, keySize);
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    entry.signer = EVP_MAC_CTX_new(s.hmac);
    if (entry.signer == nullptr ||
        EVP_MAC_init(entry.signer, key, static_cast<size_t>(keySize), params) != 1) {
        release(entry);
        s.signers.pop_back();
        return nullptr;
    }
    return entry.signer;
}

// HMAC-SHA1 of in and then in2 (a page and its number), keyed with key.
int signPage(void* ctx, unsigned char* key, int keySize, unsigned char* in, int inSize,
             unsigned char* in2, int in2Size, unsigned char* out) {
    PageCipherState& s = state();
    if (in == nullptr) {
        return SQLITE_ERROR;
    }
    if (keySize <= 0 || keySize > static_cast<int>(KeyBytes().size())) {
        return s.stockSigner(ctx, key, keySize, in, inSize, in2, in2Size, out);
    }
    const std::lock_guard lock(s.mutex);
    EVP_MAC_CTX* signer = keyedSigner(s, key, keySize);
    size_t written = 0;
    // Starting again without a key keeps the one given: the key's pads are not hashed anew.
    const bool signed_ = signer != nullptr && EVP_MAC_init(signer, nullptr, 0, nullptr) == 1 &&
                         EVP_MAC_update(signer, in, static_cast<size_t>(inSize)) == 1 &&
                         EVP_MAC_update(signer, in2, static_cast<size_t>(in2Size)) == 1 &&
                         EVP_MAC_final(signer, out, &written, kSignatureSize) == 1 &&
                         written == kSignatureSize;
    return signed_ ? SQLITE_OK : SQLITE_ERROR;
}

bool isAes256Cbc(PageCipherState& s, void* ctx) {
    const char* name = s.stockCipherName(ctx);
    return name != nullptr && OPENSSL_strcasecmp(name, "AES-256-CBC") == 0;
}

// AES-256-CBC of a page, no padding: mode 1 enciphers, 0 deciphers.
int cipherPage(void* ctx, int mode, unsigned char* key, int keySize, unsigned char* iv,
               unsigned char* in, int inSize, unsigned char* out) {
    PageCipherState& s = state();
    if (keySize != kCipherKeySize || (mode != 0 && mode != 1) || !isAes256Cbc(s, ctx)) {
        return s.stockCipher(ctx, mode, key, keySize, iv, in, inSize, out);
    }
    const std::lock_guard lock(s.mutex);
    EVP_CIPHER_CTX* cipher = keyedCipher(s, key, mode);
    int written = 0;
    int last = 0;
    // Only the page's IV is set: the key stays expanded from the first page.
    const bool done =
        cipher != nullptr && EVP_CipherInit_ex2(cipher, nullptr, nullptr, iv, mode, nullptr) == 1 &&
        EVP_CipherUpdate(cipher, out, &written, in, inSize) == 1 &&
        EVP_CipherFinal_ex(cipher, out + written, &last) == 1 && written + last == inSize;
    return done ? SQLITE_OK : SQLITE_ERROR;
}

}  // namespace

void usePageCipherCache() {
    if (!engineHasKnownTable()) {
        return;
    }
    PageCipherState& s = state();
    const std::lock_guard lock(s.mutex);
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
    provider->hmac = &signPage;
    provider->cipher = &cipherPage;
}

void forgetPageCipherKeys() {
    PageCipherState& s = state();
    const std::lock_guard lock(s.mutex);
    for (KeyedCipher& kept : s.ciphers) {
        release(kept);
    }
    for (KeyedSigner& kept : s.signers) {
        release(kept);
    }
    s.ciphers.clear();
    s.signers.clear();
}

bool pageCipherCacheInUse() {
    const SqlcipherProvider* provider = engineHasKnownTable() ? sqlcipher_get_provider() : nullptr;
    return provider != nullptr && provider->hmac == &signPage;
}

}  // namespace velorina
