/*
 * Makes and checks the signed text that a member card's QR code carries. signedCardText joins the
 * card's facts with '|' and appends an Ed25519 signature of those bytes. checkCardText splits a
 * text back into the same fields and rebuilds the signed bytes from everything before the last
 * '|'. It then tries this church's key, then each known church's key. Both call readySodium before
 * using libsodium.
 */
#include "cards/card_code.h"

#include "cards/card_signing_key.h"
#include "keys/sodium_ready.h"

#include <QStringList>

#include <sodium.h>

namespace velorina {
namespace {

const QString kHeader = QStringLiteral("VCART1");
const QString kDateFormat = QStringLiteral("yyyyMMdd");
constexpr int kFieldCount = 7;
constexpr auto kSignatureEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Trimming the church and replacing its '|' keeps these six fields, plus the signature, at exactly
// the seven that checkCardText splits.
QString signedPart(const CardFacts& facts) {
    QString church = facts.church.trimmed();
    church.replace(u'|', u'/');
    return QStringList{kHeader,
                       church,
                       QString::number(facts.member),
                       facts.rollNumber.trimmed(),
                       facts.issued.toString(kDateFormat),
                       facts.validUntil.toString(kDateFormat)}
        .join(u'|');
}

// libsodium reads fixed-length key and signature buffers, so any other length is refused before
// the call. True only when the verification returns 0.
bool signedBy(const QByteArray& message, const QByteArray& signature, const QByteArray& key) {
    if (key.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES) {
        return false;
    }
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

}  // namespace

QString signedCardText(const CardFacts& facts, const CardSigningKey& key) {
    readySodium();
    const QString text = signedPart(facts);
    const QByteArray message = text.toUtf8();
    // A detached signature is crypto_sign_BYTES (64) bytes; base64url without '=' padding writes
    // it as 86 characters.
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()), key.secretKey.data());
    return text + u'|' + QString::fromLatin1(signature.toBase64(kSignatureEncoding));
}

CardCheck checkCardText(const QString& text, const QByteArray& ownPublicKey,
                        const std::vector<KnownChurch>& known, const QDate& today) {
    readySodium();
    CardCheck check;
    const QString trimmed = text.trimmed();
    const QStringList fields = trimmed.split(u'|');
    if (fields.size() != kFieldCount || fields.at(0) != kHeader) {
        return check;
    }
    bool isNumber = false;
    check.facts.church = fields.at(1);
    check.facts.member = fields.at(2).toLongLong(&isNumber);
    check.facts.rollNumber = fields.at(3);
    check.facts.issued = QDate::fromString(fields.at(4), kDateFormat);
    check.facts.validUntil = QDate::fromString(fields.at(5), kDateFormat);
    // A bad member number or date still returns NotACard, though the fields read so far stay in
    // facts.
    if (!isNumber || !check.facts.issued.isValid() || !check.facts.validUntil.isValid()) {
        return check;
    }
    const QByteArray::FromBase64Result signature = QByteArray::fromBase64Encoding(
        fields.at(6).toLatin1(), kSignatureEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // The text was trimmed and base64url has no '|', so the text up to the last '|' is exactly
    // what signedPart joined and signed.
    const QByteArray message = trimmed.left(trimmed.lastIndexOf(u'|')).toUtf8();
    // From here the text is a card's: expiry is set, and the card stays NotValid until some key
    // verifies it.
    check.expired = check.facts.validUntil < today;
    check.signature = CardSignature::NotValid;
    // Only the signature's one spelling counts: base64 leaves spare bits in its last
    // character, and a card whose text was changed there must not pass either.
    if (!signature || signature.decoded.toBase64(kSignatureEncoding) != fields.at(6).toLatin1()) {
        return check;
    }
    // This church's key is tried first, so its cards report ThisChurch even when the same key is
    // also in known. Otherwise the first known church whose key verifies is named.
    if (signedBy(message, signature.decoded, ownPublicKey)) {
        check.signature = CardSignature::ThisChurch;
        return check;
    }
    for (const KnownChurch& church : known) {
        if (signedBy(message, signature.decoded, church.publicKey)) {
            check.signature = CardSignature::KnownChurch;
            check.signedBy = church.name;
            return check;
        }
    }
    return check;
}

}  // namespace velorina
