// The message writer: encoded subjects and names within their line limits, bodies in
// quoted-printable UTF-8 that decode back to the text, and no header a value can add.
#include "communication/mime_message.h"

#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace velorina {
namespace {

// The UTF-8 text of RFC 2047 encoded words (B encoding) as a reader decodes them.
QString decodeWords(const QByteArray& value) {
    // Decoded bytes of all words are joined before one UTF-8 conversion, so the result is the
    // whole text even though each word is also checked on its own below.
    QByteArray bytes;
    // Words are taken between single blanks, so the caller must first remove the CRLF of each
    // fold, as the test does; the blank that began a folded line then separates the words.
    for (QByteArray word : value.split(' ')) {
        word = word.trimmed();
        // Doubled or leading blanks leave empty pieces, which are skipped rather than checked as
        // words.
        if (word.isEmpty()) {
            continue;
        }
        EXPECT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.constData();
        // 75 is the RFC 2047 limit for one encoded word, counting its prefix and its "?=" suffix.
        EXPECT_LE(word.size(), 75) << word.constData();
        // The base64 payload starts after the 10-byte prefix "=?UTF-8?B?" and leaves out that
        // prefix and the 2-byte "?=" suffix, hence size minus 12: a 30-byte word gives 18 bytes of
        // base64.
        const QByteArray decoded = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        // No word splits a character: each decodes on its own.
        EXPECT_EQ(QString::fromUtf8(decoded).toUtf8(), decoded);
        bytes += decoded;
    }
    return QString::fromUtf8(bytes);
}

// Undoes quoted-printable: "=" plus CRLF is a soft break and vanishes, "=" plus two hex digits is
// that byte, and every other byte, hard CRLFs included, is copied.
QByteArray decodeQuotedPrintable(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '=' && text.mid(i + 1, 2) == "\r\n") {
            // Two more plus the loop's own increment consume "=", CR and LF together.
            i += 2;
        } else if (text.at(i) == '=') {
            // E.g. "=C3" gives the byte 0xC3; the loop then resumes after both digits.
            out += static_cast<char>(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

struct SubjectCase {
    const char* name;
    QString text;
    // Columns already taken on the first line only: with 9, the first line may carry 67 more bytes
    // and each folded line the full 76.
    int used;
};

class EncodedWords : public ::testing::TestWithParam<SubjectCase> {};

TEST_P(EncodedWords, DecodeToTheTextWithEveryLineWithinTheLimit) {
    const SubjectCase& c = GetParam();
    const QByteArray value = encodedHeaderText(c.text, c.used);
    const QList<QByteArray> lines = value.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A trailing CR is dropped so the 76 limit counts the visible characters without the CRLF.
        const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
        EXPECT_LE(line.size() + (i == 0 ? c.used : 0), 76) << line.constData();
        if (i > 0) {
            EXPECT_TRUE(line.startsWith(' ')) << "a folded line begins with a blank";
        }
    }
    // The expected text is simplified(), so CR, LF and runs of blanks collapse into single blanks;
    // this is how "Aviso\r\nBcc: ..." must come back as one line inside the Subject value.
    EXPECT_EQ(decodeWords(QByteArray(value).replace("\r\n", "")), c.text.simplified());
}

// Short and folded subjects, multi-byte and surrogate-pair characters, line breaks and empty text;
// the lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Subjects, EncodedWords,
    ::testing::Values(
        SubjectCase{"Short", QStringLiteral("Feliz aniversário, João!"), 9},
        SubjectCase{"Long",
                    QStringLiteral("Convocação para a Assembleia Geral Extraordinária da "
                                   "Igreja Presbiteriana de São José do Egito — "
                                   "eleição de presbíteros e diáconos"),
                    9},
        SubjectCase{"OnlyAccents", QString(60, QChar(u'ç')), 9},
        SubjectCase{"BeyondTheBasicPlane", QStringLiteral("Parabéns 🎉🎂 ") + QString(30, u'é'), 9},
        SubjectCase{"LineBreaksBecomeBlanks", QStringLiteral("Aviso\r\nBcc: todos@exemplo.com"), 9},
        SubjectCase{"Empty", QString(), 9}),
    [](const ::testing::TestParamInfo<SubjectCase>& info) { return info.param.name; });

struct BodyCase {
    const char* name;
    QString text;
};

class QuotedPrintableBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(QuotedPrintableBody, DecodesToTheUtf8TextInShortAsciiLines) {
    const QByteArray encoded = quotedPrintable(GetParam().text);
    // Each line, CR aside, must be at most 76 bytes, end in no blank or tab, and hold only
    // printable ASCII.
    for (const QByteArray& line : encoded.split('\n')) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        EXPECT_LE(bare.size(), 76) << bare.constData();
        EXPECT_FALSE(bare.endsWith(' ') || bare.endsWith('\t')) << "trailing blank";
        for (const char c : bare) {
            // Bytes of 128 and above fail either bound, whether char is signed or not.
            EXPECT_TRUE(c >= 32 && c < 127) << "byte " << static_cast<int>(c);
        }
    }
    // Whenever an LF is present, each one must be part of a CRLF pair.
    EXPECT_FALSE(encoded.contains('\n') && encoded.count("\r\n") != encoded.count('\n'));
    QString expected = GetParam().text;
    // Line ends may come back as CRLF, so both sides turn CRLF into LF before they are compared.
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(QString::fromUtf8(decodeQuotedPrintable(encoded))
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              expected);
}

// Lines long enough to need soft breaks, literal "=" signs, blanks before a line end, dots at line
// starts, CRLF input and four-byte characters.
INSTANTIATE_TEST_SUITE_P(
    Bodies, QuotedPrintableBody,
    ::testing::Values(
        BodyCase{"Accents", QStringLiteral("Querida Conceição,\n\nParabéns pelo seu dia!\n")},
        BodyCase{"LongLine", QString(200, u'a') + QStringLiteral(" ção") + QString(90, u'é')},
        BodyCase{"EqualsSigns", QStringLiteral("1 + 1 = 2 ==== fim")},
        BodyCase{"BlanksAtLineEnds", QStringLiteral("linha com espaço \nlinha com tab\t\nfim")},
        BodyCase{"DotAtLineStart", QStringLiteral(".\n..ponto\n")},
        BodyCase{"CrLfLines", QStringLiteral("um\r\ndois\r\n")},
        BodyCase{"Emoji", QStringLiteral("🙏 Deus abençoe! ") + QStringLiteral("🙏").repeated(40)}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

TEST(MimeMessage, HasOneRecipientItsHeadersAndNoValueThatAddsAHeader) {
    MailMessage message;
    message.from = {QStringLiteral("Igreja Presbiteriana Betânia"), QStringLiteral("sec@ipb.org")};
    // The display name and the subject both carry a line break followed by a Bcc line; the header
    // names collected below show that neither became a header.
    message.to = {QStringLiteral("Ana\r\nBcc: outro@exemplo.com"), QStringLiteral("ana@ex.com")};
    message.subject = QStringLiteral("Feliz aniversário!\nBcc: x@exemplo.com");
    message.body = QStringLiteral("Olá\n");
    message.date = QDateTime(QDate(2026, 12, 14), QTime(9, 5), QTimeZone(-3 * 3600));
    message.messageId = QStringLiteral("abc");
    const QByteArray text = mimeMessage(message);
    // Headers end at the first blank line, so only the part before it is scanned for names.
    const qsizetype end = text.indexOf("\r\n\r\n");
    ASSERT_GT(end, 0);
    QStringList names;
    for (const QByteArray& line : text.left(end).split('\n')) {
        // A line starting with a blank continues a folded header and carries no name of its own.
        if (!line.startsWith(' ')) {
            names << QString::fromLatin1(line.left(line.indexOf(':')));
        }
    }
    // Exactly these nine names in this order, so no extra header came in through a value.
    EXPECT_EQ(names, (QStringList{QStringLiteral("From"), QStringLiteral("To"),
                                  QStringLiteral("Subject"), QStringLiteral("Date"),
                                  QStringLiteral("Message-ID"), QStringLiteral("List-Unsubscribe"),
                                  QStringLiteral("MIME-Version"), QStringLiteral("Content-Type"),
                                  QStringLiteral("Content-Transfer-Encoding")}));
    // The date keeps its own -0300 offset rather than being shifted to UTC; 14 Dec 2026 falls on a
    // Monday.
    EXPECT_TRUE(text.contains("Date: Mon, 14 Dec 2026 09:05:00 -0300\r\n")) << text.constData();
    // The message id gets the part of the sender address after "@".
    EXPECT_TRUE(text.contains("Message-ID: <abc@ipb.org>\r\n"));
    EXPECT_TRUE(text.contains("Content-Type: text/plain; charset=UTF-8\r\n"));
    // The line break in the name became one blank and the name is quoted, so "Bcc:" stays inside
    // the To value.
    EXPECT_TRUE(text.contains("To: \"Ana Bcc: outro@exemplo.com\" <ana@ex.com>\r\n"));
    // "á" is the UTF-8 bytes C3 A1, written "=C3=A1"; the text ends with that line's CRLF and one
    // more.
    EXPECT_TRUE(text.endsWith("Ol=C3=A1\r\n\r\n"));
}

}  // namespace
}  // namespace velorina
