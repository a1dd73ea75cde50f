// "Comunicação": address labels of the chosen list, on a Pimaco sheet or a grid of the
// user's own, and the test page that prints the label outlines.
#include "communication/usr_comunicacao.h"

#include "communication/label_settings.h"
#include "data/brazilian_format.h"
#include "data/prompt.h"
#include "reports/export_file_choice.h"

namespace velorina {
namespace {

// Always the last entry of the sheet box, after every Pimaco sheet.
const QString kCustomSheet = QStringLiteral("Personalizada");

// Two decimals with the Brazilian comma: 25.4 gives "25,40".
QString millimetres(double value) {
    return brazilianLocale().toString(value, 'f', 2);
}

// Accepts a comma or a point as the decimal mark. Empty or non-numeric text gives -1, not 0.
double typedNumber(const QString& text) {
    QString number = text.trimmed();
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : -1;
}

}  // namespace

// Box index i below the size of labelSheets() is labelSheets()[i]; the one index past them is the
// custom entry.
QStringList UsrComunicacao::labelSheetNames() {
    QStringList names;
    for (const LabelLayout& layout : labelSheets()) {
        names << layout.name;
    }
    names << kCustomSheet;
    return names;
}

void UsrComunicacao::showLabelLayout(const LabelLayout& layout) {
    form_.setText(kLabelRows, QString::number(layout.rows));
    form_.setText(kLabelColumns, QString::number(layout.columns));
    form_.setText(kLabelWidth, millimetres(layout.labelWidth));
    form_.setText(kLabelHeight, millimetres(layout.labelHeight));
    form_.setText(kLabelTop, millimetres(layout.top));
    form_.setText(kLabelLeft, millimetres(layout.left));
    form_.setText(kLabelAcross, millimetres(layout.horizontalPitch));
    form_.setText(kLabelDown, millimetres(layout.verticalPitch));
}

// The sheet last printed, else the first Pimaco sheet.
void UsrComunicacao::loadLabelSettings() {
    const QStringList names = labelSheetNames();
    const LabelLayout layout = readLabelSettings(context_.store).value_or(labelSheets().front());
    // A stored name that matches no entry gives -1, so the box falls on its last item, the custom
    // entry, while the stored measures are still shown.
    const qsizetype index = names.indexOf(layout.name);
    form_[kLabelSheet].items = names;
    form_[kLabelSheet].currentIndex = static_cast<int>(index < 0 ? names.size() - 1 : index);
    form_.setText(kLabelSheet, names.at(form_[kLabelSheet].currentIndex));
    showLabelLayout(layout);
}

// Choosing a Pimaco sheet overwrites the fields with its measures. Choosing the custom entry
// leaves the fields as they were, ready to be edited.
void UsrComunicacao::CBEtiqueta_Click() {
    trap(QStringLiteral("CBEtiqueta_Click"), [this] {
        const int index = form_.at(kLabelSheet).currentIndex;
        if (index >= 0 && index < std::ssize(labelSheets())) {
            showLabelLayout(labelSheets().at(index));
        }
    });
}

LabelLayout UsrComunicacao::typedLabelLayout() const {
    LabelLayout layout;
    layout.name = form_.text(kLabelSheet);
    // A Pimaco sheet or an envelope keeps its paper; a grid of the user's own is on Letter.
    const int sheet = form_.at(kLabelSheet).currentIndex;
    if (sheet >= 0 && sheet < std::ssize(labelSheets())) {
        layout.paperWidth = labelSheets().at(sheet).paperWidth;
        layout.paperHeight = labelSheets().at(sheet).paperHeight;
    }
    // A row or column count that is not a whole number reads as 0.
    layout.rows = form_.text(kLabelRows).trimmed().toInt();
    layout.columns = form_.text(kLabelColumns).trimmed().toInt();
    layout.labelWidth = typedNumber(form_.text(kLabelWidth));
    layout.labelHeight = typedNumber(form_.text(kLabelHeight));
    layout.top = typedNumber(form_.text(kLabelTop));
    layout.left = typedNumber(form_.text(kLabelLeft));
    layout.horizontalPitch = typedNumber(form_.text(kLabelAcross));
    layout.verticalPitch = typedNumber(form_.text(kLabelDown));
    return layout;
}

// Checks the typed layout before anything else. A test page is written with an empty label list,
// since it draws only outlines.
void UsrComunicacao::writeLabels(bool testPage) {
    const LabelLayout layout = typedLabelLayout();
    if (const QString problem = layout.problem(); !problem.isEmpty()) {
        context_.prompt.tell(problem, MessageIcon::Exclamation);
        return;
    }
    std::vector<QStringList> labels;
    if (!testPage) {
        for (const Recipient& r : recipients_) {
            // Skips members with neither street nor city. District "Boa Vista" and city "Recife"
            // give "Boa Vista - Recife"; when only one is present, it stands alone without the
            // dash.
            if (r.street.isEmpty() && r.city.isEmpty()) {
                continue;  // nothing to write an envelope to
            }
            const QString place = r.district.isEmpty() || r.city.isEmpty()
                                      ? r.district + r.city
                                      : r.district + QStringLiteral(" - ") + r.city;
            labels.push_back({r.name, r.street, place});
        }
        if (labels.empty()) {
            context_.prompt.tell(
                QStringLiteral("Nenhum membro desta lista tem endereço cadastrado."),
                MessageIcon::Exclamation);
            return;
        }
    }
    const QString path =
        chooseExportPath(context_,
                         testPage ? QStringLiteral("Salvar página de teste")
                                  : QStringLiteral("Salvar "
                                                   "etiquetas"),
                         testPage ? QStringLiteral("etiquetas-teste") : QStringLiteral("etiquetas"),
                         QStringLiteral("pdf"), QStringLiteral("Arquivo PDF"));
    // An empty path means the save dialog was cancelled, so nothing is written or saved.
    if (path.isEmpty()) {
        return;
    }
    QString reason;
    // With no writer set, written is false and reason is empty. The layout is stored only after a
    // successful write, test pages included, so the next load proposes a layout that was written.
    const bool written = labelWriter_ && labelWriter_(path, layout, labels, testPage, &reason);
    if (written) {
        saveLabelSettings(context_.store, layout);
    }
    tellExportOutcome(context_, path, written, reason,
                      testPage ? QStringLiteral("Página de teste salva em ")
                               : QStringLiteral("Etiquetas salvas em "));
}

void UsrComunicacao::cmdEtiquetas_Click() {
    trap(QStringLiteral("cmdEtiquetas_Click"), [this] { writeLabels(false); });
}

void UsrComunicacao::cmdPaginaTeste_Click() {
    trap(QStringLiteral("cmdPaginaTeste_Click"), [this] { writeLabels(true); });
}

}  // namespace velorina
