#pragma once

#include "reports/label_layout.h"

#include <QStringList>

#include <vector>

class QPainter;

namespace velorina {

// Address labels drawn with QPainter on Letter pages (or envelopes), as the report engine draws its
// reports: one label a text (its lines, each cut short with "…" to the label's width), as
// many sheets as needed. A test page draws each label's outline and number instead, to
// check a sheet against the printer.
class LabelSheet {
  public:
    LabelSheet(LabelLayout layout, std::vector<QStringList> labels);
    static LabelSheet testPage(const LabelLayout& layout);

    int sheetCount() const;
    // Paints every sheet from the paper's top-left corner; newPage moves on to a fresh one.
    void paint(QPainter& painter, const std::function<bool()>& newPage) const;
    // Writes the sheets as a PDF file on the layout's paper. False, with the reason, when it
    // cannot.
    bool writePdf(const QString& path, QString* reason) const;

  private:
    LabelLayout layout_;
    std::vector<QStringList> labels_;
    bool outlines_ = false;
};

}  // namespace velorina
