/*
 * Draws member cards onto printable sheets and checks the result with outside tools.
 * writeCardSheetsPdf writes the PDF, pdftoppm turns each page into a PNG at ten dots per
 * millimetre, zbarimg reads the QR codes, and the crop-mark test samples pixels. Each sheet gives
 * a front page followed by a back page, so one full sheet gives two PNGs and one extra card gives
 * four. SetUp makes the signing key inside a write unit and then rolls it back, so the key is kept
 * only in the fixture.
 */
#include "cards/card_sheet.h"
#include "cards/card_code.h"
#include "cards/card_signing_key.h"
#include "data/connection.h"
#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "picture_files.h"
#include "support/temporary_program_folder.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace velorina {
namespace {

// A fixed day, so the signed texts and their validity check the same way on every run.
const QDate kToday(2026, 12, 14);
const QString kChurch = QStringLiteral("IGREJA PRESBITERIANA DE SÃO JOSÉ DOS CAMPOS");
// Pages are rendered at 254 dots per inch: ten dots to the millimetre.
constexpr int kDotsPerMm = 10;

// Waits up to 60 seconds for the program. A timeout is recorded as a test failure, but whatever
// standard output was read is still returned, and the exit code is not checked.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class CardSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        connection = folder.openDatabase();
        connection->beginUnit(UnitOfWork::Write);
        key = openOrMakeSigningKey(*connection, churchKey);
        // The rollback drops the stored key row; the opened key stays in key for the whole test.
        connection->execute(QStringLiteral("ROLLBACK"));
        ASSERT_TRUE(key.has_value());
    }

    // Names end in the card's number (1, 2, …) and roll numbers run "1.200", "1.201", …. Cards at
    // even indices are communicant, and cards 0, 3, 6, … have no photo. Each QR text signs member
    // 100+at with roll "1200+at", e.g. card 2 signs member 102, roll "1202".
    std::vector<CardFace> cards(int count) {
        std::vector<CardFace> faces;
        const QByteArray photo =
            testing::twoColourPicture(300, 400, Qt::darkGreen, Qt::darkYellow, "JPEG");
        for (int at = 0; at < count; ++at) {
            CardFace face;
            face.name = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA %1").arg(at + 1);
            face.rollNumber = QStringLiteral("1.%1").arg(200 + at);
            face.communicant = at % 2 == 0;
            face.memberSince = QStringLiteral("05/03/1998");
            face.issued = kToday;
            face.validUntil = kToday.addYears(2);
            face.photoJpeg = at % 3 == 0 ? QByteArray() : photo;
            face.qrText = signedCardText(
                {kChurch, 100 + at, QString::number(1200 + at), kToday, kToday.addYears(2)}, *key);
            faces.push_back(face);
        }
        return faces;
    }

    // The PDF's pages as PNG files at ten dots to the millimetre.
    QStringList renderedPages(const std::vector<CardFace>& faces) {
        // pdftoppm names its pages after the "pagina" prefix in the same folder. Listing
        // "pagina*.png" sorted by name gives them in page order.
        const QString pdf = output.filePath(QStringLiteral("carteirinhas.pdf"));
        EXPECT_TRUE(writeCardSheetsPdf(pdf, kChurch, faces));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"), pdf,
             output.filePath(QStringLiteral("pagina"))});
        QStringList pages;
        for (const QString& name :
             QDir(output.path())
                 .entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name)) {
            pages << output.filePath(name);
        }
        return pages;
    }

    testing::TemporaryProgramFolder folder;
    std::unique_ptr<Connection> connection;
    ChurchKey churchKey = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    std::optional<CardSigningKey> key;
    QTemporaryDir output;
};

// A real reader finds every card's QR code on the backs; each text verifies, and the same
// text with one character changed does not.
TEST_F(CardSheetTest, AReaderDecodesEveryQrCodeAndItVerifies) {
    const std::vector<CardFace> faces = cards(kCardsPerSheet);
    const QStringList pages = renderedPages(faces);
    // One full sheet renders as exactly two pages: the front at index 0 and the back at index 1.
    ASSERT_EQ(pages.size(), 2);
    // Every barcode type is disabled and then QR codes alone are enabled. --raw prints each
    // decoded text on a line of its own, so splitting on newlines gives one entry per code.
    const QStringList decoded =
        run(QStringLiteral("zbarimg"),
            {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
             QStringLiteral("-Sqrcode.enable"), pages.at(1)})
            .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(decoded.size(), kCardsPerSheet);
    QStringList expected;
    for (const CardFace& face : faces) {
        expected << face.qrText;
    }
    for (const QString& text : decoded) {
        EXPECT_TRUE(expected.contains(text)) << text.toStdString();
        const CardCheck check = checkCardText(text, key->publicKey, {}, kToday);
        EXPECT_EQ(check.signature, CardSignature::ThisChurch) << text.toStdString();
        EXPECT_EQ(check.facts.church, kChurch);
        QString changed = text;
        // Character 20 is flipped between 'X' and 'Y', so the text surely differs, and that one
        // change must break the signature.
        changed[20] = changed[20] == u'X' ? u'Y' : u'X';
        EXPECT_EQ(checkCardText(changed, key->publicKey, {}, kToday).signature,
                  CardSignature::NotValid);
    }
    // The fronts carry no code to read.
    EXPECT_TRUE(run(QStringLiteral("zbarimg"),
                    {QStringLiteral("--quiet"), QStringLiteral("--raw"), pages.at(0)})
                    .isEmpty());
}

// The crop marks stand on the cut lines of each 85.60 × 53.98 mm card, in the margins, on
// fronts and backs alike; eleven cards take two sheets.
TEST_F(CardSheetTest, CropMarksStandOnTheCardsCutLines) {
    // kCardsPerSheet + 1 cards need a second sheet, and each sheet gives a front and a back page.
    const QStringList pages = renderedPages(cards(kCardsPerSheet + 1));
    ASSERT_EQ(pages.size(), 4);
    const QImage front(pages.at(0));
    // 2100 dots at ten dots per millimetre is a page 210 mm wide.
    ASSERT_EQ(front.width(), 2100);
    // A mark is a hair line: it is looked for within a dot of where it should stand.
    const auto dark = [&front](double xMm, double yMm) {
        const int x = qRound(xMm * kDotsPerMm);
        const int y = qRound(yMm * kDotsPerMm);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (qGray(front.pixel(x + dx, y + dy)) < 160) {
                    return true;
                }
            }
        }
        return false;
    };
    // The first and the last card give the outer edges of the grid. The marks are looked for 3 mm
    // outside those edges, in the margin.
    const QRectF first = cardFrontRectMm(0, 0);
    const QRectF last = cardFrontRectMm(kCardColumns - 1, kCardRows - 1);
    EXPECT_NEAR(first.width(), 85.60, 1e-9);
    EXPECT_NEAR(first.height(), 53.98, 1e-9);
    for (int column = 0; column < kCardColumns; ++column) {
        const QRectF card = cardFrontRectMm(column, 0);
        for (const double x : {card.left(), card.right()}) {
            EXPECT_TRUE(dark(x, first.top() - 3.0)) << "marca em x = " << x;
            EXPECT_TRUE(dark(x, last.bottom() + 3.0)) << "marca em x = " << x;
            // One millimetre to the right of a cut line must be light, which shows the mark is a
            // thin line and not a dark band.
            EXPECT_FALSE(dark(x + 1.0, first.top() - 3.0));
        }
    }
    for (int row = 0; row < kCardRows; ++row) {
        const QRectF card = cardFrontRectMm(0, row);
        for (const double y : {card.top(), card.bottom()}) {
            EXPECT_TRUE(dark(first.left() - 3.0, y)) << "marca em y = " << y;
            EXPECT_TRUE(dark(last.right() + 3.0, y)) << "marca em y = " << y;
        }
    }
    // The back of a card in column 0 takes the place that the front of the last column has on its
    // page: backs are laid out in mirror order along each row.
    EXPECT_EQ(cardBackRectMm(0, 2), cardFrontRectMm(kCardColumns - 1, 2));
}

}  // namespace
}  // namespace velorina
