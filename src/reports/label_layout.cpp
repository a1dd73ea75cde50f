/*
 * Describes label grids in millimetres and checks them: builders fill a LabelLayout for the stock
 * sheets and envelopes, labelRect places each label, and problem tells whether the grid fits on
 * its paper before anything is printed.
 */
#include "reports/label_layout.h"

namespace velorina {
namespace {

// A hundredth of a millimetre: lengths typed with two decimals compare exactly enough.
constexpr double kSlack = 0.01;

LabelLayout centred(const char* name, int rows, int columns, double height, double width,
                    double gap) {
    LabelLayout layout;
    // Sheet names here are plain ASCII, while envelope names hold non-ASCII letters and are read
    // as UTF-8.
    layout.name = QString::fromLatin1(name);
    layout.rows = rows;
    layout.columns = columns;
    layout.labelHeight = height;
    layout.labelWidth = width;
    layout.centre(gap);
    return layout;
}

// An envelope lying down: the address in a box of 100 × 40 mm, 15 mm from the right edge and
// the bottom.
LabelLayout envelope(const char* name, double height, double width) {
    LabelLayout layout;
    layout.name = QString::fromUtf8(name);
    layout.rows = 1;
    layout.columns = 1;
    layout.paperWidth = width;
    layout.paperHeight = height;
    layout.labelWidth = 100;
    layout.labelHeight = 40;
    // For the ofício envelope (width 229, height 114) the box starts 229 − 15 − 100 = 114 mm from
    // the left and 114 − 15 − 40 = 59 mm from the top.
    layout.left = width - 15 - layout.labelWidth;
    layout.top = height - 15 - layout.labelHeight;
    // There is a single label, so the pitches only need to equal the label size to pass the
    // overlap check.
    layout.horizontalPitch = layout.labelWidth;
    layout.verticalPitch = layout.labelHeight;
    return layout;
}

}  // namespace

QRectF LabelLayout::labelRect(int index) const {
    // With 3 columns, index 4 falls in row 1, column 1 (both 0-based).
    const int row = index / columns;
    const int column = index % columns;
    return {left + column * horizontalPitch, top + row * verticalPitch, labelWidth, labelHeight};
}

void LabelLayout::centre(double gap) {
    horizontalPitch = labelWidth + gap;
    verticalPitch = labelHeight;
    // For the first stock sheet: 3 × 66.7 + 2 × 3.175 = 206.45 mm of labels, so left = (215.9 −
    // 206.45) / 2 = 4.725; top = (279.4 − 10 × 25.4) / 2 = 12.7.
    left = (paperWidth - (columns * labelWidth + (columns - 1) * gap)) / 2;
    top = (paperHeight - rows * labelHeight) / 2;
}

QString LabelLayout::problem() const {
    if (rows < 1 || columns < 1 || labelWidth <= 0 || labelHeight <= 0) {
        return QStringLiteral("Informe as linhas, as colunas e o tamanho das etiquetas.");
    }
    if (top < 0 || left < 0) {
        return QStringLiteral("As margens não podem ser negativas.");
    }
    // A pitch is only checked along a direction with more than one label.
    if ((columns > 1 && horizontalPitch + kSlack < labelWidth) ||
        (rows > 1 && verticalPitch + kSlack < labelHeight)) {
        return QStringLiteral(
            "O passo entre as etiquetas é menor que a etiqueta: elas se "
            "sobrepõem.");
    }
    // Once the pitches are no smaller than the labels, the last label reaches furthest right and
    // down, so checking it alone covers the grid.
    const QRectF last = labelRect(perSheet() - 1);
    if (last.right() > paperWidth + kSlack || last.bottom() > paperHeight + kSlack) {
        // The message is chosen by paper size: Letter means a label sheet, any other size an
        // envelope.
        return paperWidth == kPaperWidth && paperHeight == kPaperHeight
                   ? QStringLiteral(
                         "As etiquetas passam da borda da folha Carta (215,9 × 279,4 "
                         "mm).")
                   : QStringLiteral("O endereço passa da borda do envelope.");
    }
    return {};
}

const std::vector<LabelLayout>& labelSheets() {
    static const std::vector<LabelLayout> sheets{
        centred("Pimaco 6180", 10, 3, 25.4, 66.7, 3.175),
        centred("Pimaco 6181", 10, 2, 25.4, 101.6, 4.7625),
        centred("Pimaco 6182", 7, 2, 33.9, 101.6, 4.7625),
        envelope("Envelope ofício (114 × 229 mm)", 114, 229),
        envelope("Envelope C5 (162 × 229 mm)", 162, 229),
    };
    return sheets;
}

}  // namespace velorina
