#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace velorina {

// A sheet of address labels, on Letter paper (215.9 × 279.4 mm) unless it is an envelope:
// rows × columns labels of one size, the first one's top-left corner at the margins, the
// others a pitch apart (label size plus the gap between labels). An envelope is a paper of
// its own size with one "label": the place of the address. Every length is in millimetres.
struct LabelLayout {
    static constexpr double kPaperWidth = 215.9;
    static constexpr double kPaperHeight = 279.4;

    QString name;
    int rows = 10;
    int columns = 3;
    double labelWidth = 66.7;
    double labelHeight = 25.4;
    double top = 0;
    double left = 0;
    double horizontalPitch = 0;
    double verticalPitch = 0;
    double paperWidth = kPaperWidth;
    double paperHeight = kPaperHeight;

    int perSheet() const { return rows * columns; }
    // Label index (0-based, row by row) on its sheet, in millimetres from the paper's corner.
    QRectF labelRect(int index) const;
    // Why the grid cannot be printed (a label past the paper's edge, labels overlapping, a
    // count or size of zero); empty when it can.
    QString problem() const;
    // Puts the grid in the middle of the paper, with gap millimetres between columns and
    // none between rows.
    void centre(double gap);
};

// The common Brazilian sheets, centred on the page: Pimaco 6180 (3 × 10 labels of
// 25.4 × 66.7 mm), 6181 (2 × 10 of 25.4 × 101.6 mm) and 6182 (2 × 7 of 33.9 × 101.6 mm); and
// the envelopes "ofício" (114 × 229 mm) and C5 (162 × 229 mm), printed lying down, the
// address in the lower right.
const std::vector<LabelLayout>& labelSheets();

}  // namespace velorina
