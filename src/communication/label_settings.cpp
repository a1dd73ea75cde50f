/*
 * Saves and restores the last label-sheet layout as one semicolon-separated text in the
 * TBComunicacao row whose Campo is "Etiquetas". saveLabelSettings replaces that row inside a
 * WriteUnit. readLabelSettings reads it in a unit of its own and parses the parts in the same
 * order that encoded writes them. A text that does not split into exactly eleven parts, or a
 * layout that reports a problem, reads as no layout.
 */
#include "communication/label_settings.h"

#include "data/data_store.h"
#include "data/write_unit.h"

#include <QStringList>

namespace velorina {
namespace {

const QString kField = QStringLiteral("Etiquetas");

// name;rows;columns;width;height;top;left;across;down;paper width;paper height, numbers
// with a dot.
QString encoded(const LabelLayout& l) {
    QStringList parts{l.name, QString::number(l.rows), QString::number(l.columns)};
    for (double value : {l.labelWidth, l.labelHeight, l.top, l.left, l.horizontalPitch,
                         l.verticalPitch, l.paperWidth, l.paperHeight}) {
        parts << QString::number(value, 'f', 3);
    }
    // Only the name can hold a semicolon. It is removed so that reading always splits into eleven
    // parts: "A4; 3x8" is stored as "A4 3x8".
    for (QString& part : parts) {
        part.remove(u';');
    }
    return parts.join(u';');
}

}  // namespace

std::optional<LabelLayout> readLabelSettings(DataStore& store) {
    store.AbreDB();
    QString text;
    try {
        store.openRecordSet(QStringLiteral("Select Valor from TBComunicacao where Campo = ?"),
                            CursorUse::List, {kField});
        // With no row the text is empty; it splits into one part and so reads as nullopt.
        text = store.rs().eof() ? QString() : store.rs().text(0);
    } catch (...) {
        // On failure, the unit opened by AbreDB is abandoned instead of closed, and the error goes
        // on to the caller.
        store.abandonUnitOfWork();
        throw;
    }
    store.FechaDB();
    const QStringList parts = text.split(u';');
    if (parts.size() != 11) {
        return std::nullopt;
    }
    LabelLayout layout;
    layout.name = parts[0];
    // A part that does not parse becomes 0 here rather than failing; the problem() check below
    // decides whether the layout is usable.
    layout.rows = parts[1].toInt();
    layout.columns = parts[2].toInt();
    layout.labelWidth = parts[3].toDouble();
    layout.labelHeight = parts[4].toDouble();
    layout.top = parts[5].toDouble();
    layout.left = parts[6].toDouble();
    layout.horizontalPitch = parts[7].toDouble();
    layout.verticalPitch = parts[8].toDouble();
    layout.paperWidth = parts[9].toDouble();
    layout.paperHeight = parts[10].toDouble();
    if (!layout.problem().isEmpty()) {
        return std::nullopt;
    }
    return layout;
}

void saveLabelSettings(DataStore& store, const LabelLayout& layout) {
    WriteUnit unit(store);
    // Deleting before inserting leaves exactly one row for the field once the unit commits.
    store.connection().execute(QStringLiteral("DELETE FROM TBComunicacao WHERE Campo = ?"),
                               {kField});
    store.connection().execute(
        QStringLiteral("INSERT INTO TBComunicacao (Campo, Valor) VALUES (?, ?)"),
        {kField, encoded(layout)});
    unit.commit();
}

}  // namespace velorina
