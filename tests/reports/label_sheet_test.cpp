// Address labels on Letter paper: the Pimaco sheets centred on the page, a custom grid
// checked before it prints, and a PDF of 30 labels read back with pdftotext -bbox, each
// address inside its own label.
#include "reports/label_sheet.h"
#include "reports/label_layout.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velorina {
namespace {

// Millimetres to PDF points: 72 points per inch over 25.4 mm per inch, about 2.835, so a 66.7 mm
// label is about 189.1 points wide.
constexpr double kPointsPerMm = 72 / 25.4;

// Finds a layout by its exact name in labelSheets(); an unknown name throws std::out_of_range,
// which fails the calling test at once instead of letting it run on a wrong sheet.
const LabelLayout& sheet(const char* name) {
    for (const LabelLayout& layout : labelSheets()) {
        if (layout.name == QString::fromUtf8(name)) {
            return layout;
        }
    }
    throw std::out_of_range(name);
}

TEST(LabelLayout, ThePimacoSheetsHaveTheirSizesAndAreCentredOnLetterPaper) {
    const struct {
        const char* name;
        int rows, columns;
        double height, width;
    } sheets[] = {{"Pimaco 6180", 10, 3, 25.4, 66.7},
                  {"Pimaco 6181", 10, 2, 25.4, 101.6},
                  {"Pimaco 6182", 7, 2, 33.9, 101.6}};
    for (const auto& expected : sheets) {
        SCOPED_TRACE(expected.name);
        const LabelLayout& layout = sheet(expected.name);
        EXPECT_EQ(layout.rows, expected.rows);
        EXPECT_EQ(layout.columns, expected.columns);
        EXPECT_DOUBLE_EQ(layout.labelHeight, expected.height);
        EXPECT_DOUBLE_EQ(layout.labelWidth, expected.width);
        EXPECT_TRUE(layout.problem().isEmpty()) << layout.problem().toStdString();
        // Centred means the gap before the first label equals the gap after the last one on each
        // axis; index perSheet() - 1 is the grid's last cell, at its bottom-right corner.
        const QRectF first = layout.labelRect(0);
        const QRectF last = layout.labelRect(layout.perSheet() - 1);
        EXPECT_NEAR(first.left(), LabelLayout::kPaperWidth - last.right(), 1e-9);
        EXPECT_NEAR(first.top(), LabelLayout::kPaperHeight - last.bottom(), 1e-9);
        EXPECT_GE(layout.horizontalPitch, layout.labelWidth);
    }
    // 12.7 mm is (279.4 − 10 × 25.4) / 2, the top margin when the ten 25.4 mm rows of the 6180 sit
    // edge to edge in the middle of the page.
    EXPECT_NEAR(sheet("Pimaco 6180").top, 12.7, 1e-9);
}

// Each case changes one field of the valid 6180 sheet and expects problem() to return exactly that
// refusal; an empty problem() means the grid may print.
TEST(LabelLayout, ACustomGridThatCannotPrintIsRefused) {
    LabelLayout custom = sheet("Pimaco 6180");
    EXPECT_TRUE(custom.problem().isEmpty());
    const struct {
        const char* what;
        std::function<void(LabelLayout&)> change;
        const char* refusal;
    } cases[] = {
        {"past the edge", [](LabelLayout& l) { l.rows = 11; },
         "As etiquetas passam da borda da folha Carta (215,9 × 279,4 mm)."},
        {"overlapping", [](LabelLayout& l) { l.horizontalPitch = 60; },
         "O passo entre as etiquetas é menor que a etiqueta: elas se sobrepõem."},
        {"no columns", [](LabelLayout& l) { l.columns = 0; },
         "Informe as linhas, as colunas e o tamanho das etiquetas."},
        {"negative margin", [](LabelLayout& l) { l.left = -1; },
         "As margens não podem ser negativas."},
    };
    for (const auto& c : cases) {
        // Starting each case from a fresh copy keeps every other field valid, so the refusal can
        // only come from the field that case changes.
        LabelLayout changed = custom;
        c.change(changed);
        EXPECT_EQ(changed.problem().toStdString(), c.refusal) << c.what;
    }
    // Four by five labels of 40 × 50 mm, centred with 5 mm between columns, fit.
    LabelLayout own;
    own.rows = 5;
    own.columns = 4;
    own.labelHeight = 40;
    own.labelWidth = 50;
    // Four 50 mm columns with three 5 mm gaps take 215 mm of Letter's 215.9 mm width, and five 40
    // mm rows take 200 mm of its 279.4 mm height.
    own.centre(5);
    EXPECT_TRUE(own.problem().isEmpty());
}

struct PlacedWord {
    QString text;
    QRectF box;  // in points from the page's top-left corner
};

// Runs pdftotext -bbox on one page (-f and -l both set to it), reads standard output (the trailing
// "-") and collects each word element's text and box; without the tool it records a failure and
// returns an empty list.
std::vector<PlacedWord> wordsOf(const QString& pdf, int page) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing (package poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                         QStringLiteral("-l"), QString::number(page), QStringLiteral("-enc"),
                         QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // A minute at most; a timeout counts as a failure, but whatever output was read is still
    // parsed.
    EXPECT_TRUE(process.waitForFinished(60000));
    // Captures 1 to 4 are xMin, yMin, xMax and yMax in that attribute order, capture 5 the word's
    // text.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    std::vector<PlacedWord> placed;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        const double left = found.captured(1).toDouble();
        const double top = found.captured(2).toDouble();
        // The box runs from (xMin, yMin) to (xMax, yMax) in points from the top-left corner, so it
        // compares directly with a label cell scaled to points.
        placed.push_back(
            {found.captured(5), QRectF(QPointF(left, top), QPointF(found.captured(3).toDouble(),
                                                                   found.captured(4).toDouble()))});
    }
    return placed;
}

// Thirty-one addresses for a ten by three sheet: thirty fill page one and the thirty-first must
// open page two; each line ends in a tag, M, R or B plus the label's two-digit number, tying every
// tagged word to its cell.
TEST(LabelSheet, ThirtyAddressesOnA6180SheetEachInsideItsOwnLabel) {
    const LabelLayout& layout = sheet("Pimaco 6180");
    std::vector<QStringList> labels;
    for (int i = 1; i <= 31; ++i) {
        // Pads to two digits, 7 becoming "07", so every tag matches the two-digit pattern used
        // below.
        const QString n = QString::number(i).rightJustified(2, u'0');
        labels.push_back({QStringLiteral("Conceição Araújo M%1").arg(n),
                          QStringLiteral("Rua das Flores R%1").arg(n),
                          QStringLiteral("Boa Vista B%1 - Recife").arg(n)});
    }
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("etiquetas.pdf"));
    const LabelSheet sheets(layout, labels);
    EXPECT_EQ(sheets.sheetCount(), 2);
    QString reason;
    ASSERT_TRUE(sheets.writePdf(pdf, &reason)) << reason.toStdString();

    const std::vector<PlacedWord> placed = wordsOf(pdf, 1);
    ASSERT_FALSE(placed.empty());
    int found = 0;
    for (const PlacedWord& word : placed) {
        static const QRegularExpression tag(QStringLiteral("^[MRB](\\d\\d)$"));
        const QRegularExpressionMatch match = tag.match(word.text);
        if (!match.hasMatch()) {
            continue;
        }
        // A tag such as "M07" gives index 6, the seventh cell.
        const int index = match.captured(1).toInt() - 1;
        ASSERT_LT(index, 30) << "label 31 belongs on the second sheet";
        const QRectF cell = layout.labelRect(index);
        // labelRect is in millimetres; scaling both the corner and the size turns the cell into
        // points like the word boxes.
        const QRectF inPoints(cell.topLeft() * kPointsPerMm, cell.size() * kPointsPerMm);
        EXPECT_TRUE(inPoints.contains(word.box))
            << word.text.toStdString() << " at " << word.box.x() << "," << word.box.y()
            << " outside label " << index + 1;
        ++found;
    }
    EXPECT_EQ(found, 90);  // three lines of each of the 30 labels
    bool secondSheet = false;
    for (const PlacedWord& word : wordsOf(pdf, 2)) {
        secondSheet = secondSheet || word.text == QStringLiteral("M31");
    }
    EXPECT_TRUE(secondSheet);
}

// Every number on the test page's first sheet must sit inside the cell of that number, n in cell n
// − 1, and there must be one per label, 14 for the seven by two 6182.
TEST(LabelSheet, TheTestPageNumbersEveryLabel) {
    const LabelLayout& layout = sheet("Pimaco 6182");
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("teste.pdf"));
    QString reason;
    ASSERT_TRUE(LabelSheet::testPage(layout).writePdf(pdf, &reason)) << reason.toStdString();
    int numbers = 0;
    for (const PlacedWord& word : wordsOf(pdf, 1)) {
        bool isNumber = false;
        const int n = word.text.toInt(&isNumber);
        if (isNumber) {
            const QRectF cell = layout.labelRect(n - 1);
            EXPECT_TRUE(QRectF(cell.topLeft() * kPointsPerMm, cell.size() * kPointsPerMm)
                            .contains(word.box))
                << n;
            ++numbers;
        }
    }
    EXPECT_EQ(numbers, layout.perSheet());
}

// An envelope layout gives one page per address at the envelope's size: two addresses make two
// pages of 229 by 114 mm, each with five words ("Ana", "Araújo", "Rua", "A,", "1") inside the
// first label's place.
TEST(LabelSheet, AnEnvelopeIsAPageOfItsSizeWithTheAddressInItsPlace) {
    const LabelLayout& layout = sheet("Envelope ofício (114 × 229 mm)");
    EXPECT_TRUE(layout.problem().isEmpty());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("envelopes.pdf"));
    QString reason;
    ASSERT_TRUE(LabelSheet(layout, {{QStringLiteral("Ana Araújo"), QStringLiteral("Rua A, 1")},
                                    {QStringLiteral("Bento Dias"), QStringLiteral("Rua B, 2")}})
                    .writePdf(pdf, &reason))
        << reason.toStdString();
    QProcess info;
    info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))))
        << text.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    ASSERT_TRUE(size.hasMatch()) << text.toStdString();
    // 229 mm is about 649.1 points and 114 mm about 323.1; one point of tolerance allows for
    // rounding in pdfinfo's printout.
    EXPECT_NEAR(size.captured(1).toDouble(), 229 * kPointsPerMm, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), 114 * kPointsPerMm, 1);
    const QRectF place = layout.labelRect(0);
    const QRectF inPoints(place.topLeft() * kPointsPerMm, place.size() * kPointsPerMm);
    for (int page : {1, 2}) {
        int words = 0;
        for (const PlacedWord& word : wordsOf(pdf, page)) {
            EXPECT_TRUE(inPoints.contains(word.box)) << word.text.toStdString();
            ++words;
        }
        EXPECT_EQ(words, 5) << page;
    }
}

}  // namespace
}  // namespace velorina
