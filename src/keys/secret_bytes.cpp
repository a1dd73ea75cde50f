/*
 * Allocates secret buffers with libsodium's guarded allocator, fills them with zeros, and frees
 * them with sodium_free, which wipes them first. A move hands the pointer over and leaves the
 * source null with size 0. fromUtf8 and wipeText also clear the ordinary Qt memory that held the
 * same characters.
 */
#include "keys/secret_bytes.h"

#include "keys/sodium_ready.h"

#include <QByteArray>
#include <QString>

#include <sodium.h>

#include <cstring>
#include <new>

namespace velorina {

SecretBytes::SecretBytes(std::size_t size) : size_(size) {
    // A size of zero allocates nothing and leaves bytes_ null, so data() returns null and
    // release() has nothing to free.
    if (size_ == 0) {
        return;
    }
    readySodium();
    bytes_ = static_cast<unsigned char*>(sodium_malloc(size_));
    if (bytes_ == nullptr) {
        size_ = 0;
        throw std::bad_alloc();
    }
    sodium_memzero(bytes_, size_);
}

SecretBytes::SecretBytes(const unsigned char* bytes, std::size_t size) : SecretBytes(size) {
    if (size_ > 0) {
        std::memcpy(bytes_, bytes, size_);
    }
}

SecretBytes::~SecretBytes() {
    release();
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept : bytes_(other.bytes_), size_(other.size_) {
    other.bytes_ = nullptr;
    other.size_ = 0;
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        // The old buffer is wiped and freed before the other's is taken. The self-check keeps a
        // self-move from freeing the buffer it would then keep.
        release();
        bytes_ = other.bytes_;
        size_ = other.size_;
        other.bytes_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

void SecretBytes::release() {
    if (bytes_ != nullptr) {
        // sodium_free wipes the bytes before giving the pages back.
        sodium_free(bytes_);
        bytes_ = nullptr;
        size_ = 0;
    }
}

SecretBytes SecretBytes::fromUtf8(QStringView text) {
    QByteArray utf8 = text.toUtf8();
    SecretBytes secret(reinterpret_cast<const unsigned char*>(utf8.constData()),
                       static_cast<std::size_t>(utf8.size()));
    // The QByteArray held the same bytes in ordinary memory. Wiping it leaves only the guarded
    // copy.
    sodium_memzero(utf8.data(), static_cast<std::size_t>(utf8.size()));
    return secret;
}

bool SecretBytes::equals(const SecretBytes& other) const {
    if (size_ != other.size_) {
        return false;
    }
    // Two empty objects compare equal without touching their null pointers.
    return size_ == 0 || sodium_memcmp(bytes_, other.bytes_, size_) == 0;
}

void wipeText(QString& text) {
    // Writing through data() on a shared text would detach and wipe only a fresh copy, so a shared
    // text is just emptied.
    if (!text.isDetached()) {
        text.clear();
        return;
    }
    sodium_memzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

}  // namespace velorina
