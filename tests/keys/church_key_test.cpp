#include "keys/church_key.h"

#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <optional>

namespace velorina {
namespace {

QString shown(const RecoveryCode& code) {
    const SecretBytes text = code.text();
    return QString::fromLatin1(text.chars(), static_cast<qsizetype>(text.size()));
}

RecoveryCode codeFrom(const QString& typed) {
    RecoveryCodeReading reading = readRecoveryCode(typed);
    EXPECT_TRUE(reading.ok()) << reading.message().toStdString();
    return std::move(*reading.code);
}

QString hexOf(const SecretBytes& bytes) {
    return QString::fromLatin1(bytes.view().toByteArray().toHex());
}

// A code fixed once: the key and id it gives are fixed with it, because every church's file
// opens with the key its printed code gives. A change here locks every church out.
const QString kFixedCode = QStringLiteral("34678W-9ACDEN-FHJKMF-NPRTU9-WXY343-6789AT");
// BLAKE2b-256 of the code's 36 characters, personalised "velorina.codigo1"; the id is the
// keyed BLAKE2b-128 of the id's context under the key (worked out apart, with Python's
// hashlib).
constexpr char kFixedKeyHex[] = "a84ba524cf951846cf09d17dbaf16188cbd20df1b3e02fd64661ef0bf2916dab";
constexpr char kFixedKeyId[] = "22135e2debc1bce9433bc250a782d36c";

TEST(ChurchKey, AFixedCodeGivesAFixedKeyAndId) {
    const ChurchKey key = ChurchKey::fromRecoveryCode(codeFrom(kFixedCode));
    EXPECT_EQ(hexOf(key.bytes()), QString::fromLatin1(kFixedKeyHex));
    EXPECT_EQ(key.id(), QString::fromLatin1(kFixedKeyId));
}

TEST(ChurchKey, SameCodeSameKeyAndOtherCodesOtherKeys) {
    const RecoveryCode code = RecoveryCode::generate();
    const ChurchKey key = ChurchKey::fromRecoveryCode(code);
    // The same code typed otherwise gives the same key.
    const RecoveryCode retyped = codeFrom(shown(code).toLower().remove(u'-'));
    EXPECT_TRUE(ChurchKey::fromRecoveryCode(retyped) == key);
    EXPECT_EQ(ChurchKey::fromRecoveryCode(retyped).id(), key.id());

    QSet<QString> ids;
    for (int i = 0; i < 50; ++i) {
        const ChurchKey other = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
        EXPECT_FALSE(other == key);
        ids.insert(other.id());
    }
    EXPECT_EQ(ids.size(), 50);
    EXPECT_FALSE(ids.contains(key.id()));
}

TEST(ChurchKey, IdRevealsNoneOfTheKey) {
    const ChurchKey key = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    const QString id = key.id();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch());
    const QString keyHex = hexOf(key.bytes());
    // No run of 8 hex digits of the key shows in the id.
    for (int i = 0; i + 8 <= keyHex.size(); ++i) {
        EXPECT_FALSE(id.contains(keyHex.mid(i, 8)));
    }
}

TEST(ChurchKey, TakesOnlyKeysOf32Bytes) {
    EXPECT_FALSE(ChurchKey::fromBytes(SecretBytes(31)).has_value());
    EXPECT_FALSE(ChurchKey::fromBytes(SecretBytes(33)).has_value());
    EXPECT_FALSE(ChurchKey::fromBytes(SecretBytes()).has_value());
    EXPECT_TRUE(ChurchKey::fromBytes(SecretBytes(32)).has_value());
}

TEST(ChurchKey, SqlcipherKeyIsTheRawKeyForm) {
    const ChurchKey key = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    const SecretBytes text = key.sqlcipherKey();
    const QString asText = key.sqlcipherKeyText();
    EXPECT_EQ(QString::fromLatin1(text.view().toByteArray()), asText);
    EXPECT_EQ(asText, QStringLiteral("x'%1'").arg(hexOf(key.bytes())));
    EXPECT_EQ(asText.size(), 67);
}

// The first page of a file enciphered with raw key bytes, deciphered with them as the
// engine's AES-256 key: true when the page's header is there, which proves the engine took
// the bytes as the key itself and derived nothing from them as from a password.
bool firstPageDeciphersWith(const QString& path, const SecretBytes& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray file1 = file.read(65536);
    // Page 1: the salt (16 bytes), the enciphered rest of the page, then the reserve whose
    // first 16 bytes are the page's IV. Sizes differ between the engine's releases.
    for (const int pageSize : {1024, 4096}) {
        for (const int reserve : {48, 80}) {
            if (file1.size() < pageSize) {
                continue;
            }
            const auto* page = reinterpret_cast<const unsigned char*>(file1.constData());
            const unsigned char* iv = page + pageSize - reserve;
            unsigned char plain[32];
            int written = 0;
            EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
            EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(), iv);
            EVP_CIPHER_CTX_set_padding(context, 0);
            EVP_DecryptUpdate(context, plain, &written, page + 16, 32);
            EVP_CIPHER_CTX_free(context);
            // Bytes 16..23 of the database header: the page size, the format numbers, the
            // reserve, and the fixed payload fractions 64, 32, 32.
            if (written == 32 && plain[0] == (pageSize >> 8) && plain[1] == (pageSize & 0xFF) &&
                plain[4] == reserve && plain[5] == 64 && plain[6] == 32 && plain[7] == 32) {
                return true;
            }
        }
    }
    return false;
}

TEST(ChurchKey, FileKeyedWithTheRawKeyOpensWithItAloneAndUsesItRaw) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("BDAROLVASTRA.mdb"));
    const RecoveryCode code = RecoveryCode::generate();
    const ChurchKey key = ChurchKey::fromRecoveryCode(code);
    {
        SqliteConnection made(path, key.sqlcipherKeyText(), true);
        made.execute(QStringLiteral("CREATE TABLE TBMembros (Nome TEXT)"));
        made.execute(QStringLiteral("INSERT INTO TBMembros VALUES ('JOÃO DA SILVA')"));
    }
    {
        SqliteConnection opened(path, key.sqlcipherKeyText());
        Statement rows = opened.prepare(QStringLiteral("SELECT Nome FROM TBMembros"));
        ASSERT_TRUE(rows.step());
        EXPECT_EQ(rows.value(0).toString(), QStringLiteral("JOÃO DA SILVA"));
    }
    EXPECT_TRUE(firstPageDeciphersWith(path, key.bytes()));

    const QString codeText = shown(code);
    const QString otherKey =
        ChurchKey::fromRecoveryCode(RecoveryCode::generate()).sqlcipherKeyText();
    const QString hexWithoutForm = hexOf(key.bytes());
    for (const QString& wrong : {codeText, QString(codeText).remove(u'-'), QStringLiteral("580913"),
                                 otherKey, hexWithoutForm, QString()}) {
        EXPECT_THROW(SqliteConnection(path, wrong), DbError) << wrong.toStdString();
    }
}

}  // namespace
}  // namespace velorina
