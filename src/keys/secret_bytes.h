#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>

namespace velorina {

// Bytes that must never outlive their use: a key, a recovery code, a password. They live
// in memory of their own (libsodium's guarded allocation, kept out of swap and core
// dumps where the system allows) and are wiped when the object is destroyed. Copies are
// explicit (clone); a move leaves the source empty.
class SecretBytes {
  public:
    SecretBytes() = default;
    explicit SecretBytes(std::size_t size);  // zero-filled
    SecretBytes(const unsigned char* bytes, std::size_t size);
    ~SecretBytes();
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    // The UTF-8 bytes of text; the temporary the conversion makes is wiped.
    static SecretBytes fromUtf8(QStringView text);

    SecretBytes clone() const { return SecretBytes(data(), size()); }

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }
    const char* chars() const { return reinterpret_cast<const char*>(bytes_); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // A view for searching and comparing; it must not outlive the object.
    QByteArrayView view() const { return {bytes_, static_cast<qsizetype>(size_)}; }

    // Compares in constant time for equal sizes.
    bool equals(const SecretBytes& other) const;

  private:
    void release();

    unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

// Overwrites the characters of a text that held a secret (a typed password) and empties
// it. A text shared with another copy is only emptied: the other copy keeps its bytes.
void wipeText(QString& text);

}  // namespace velorina
