#pragma once

#include <QString>

#include <initializer_list>

class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace velorina {

class RowList;

// The pieces the report console's kinds are built of.
QComboBox* filterCombo(QWidget* parent, const QString& name);
// A preview list whose first column (the record's code) and the given columns are hidden.
RowList* previewList(QWidget* parent, const QString& name, int columns,
                     std::initializer_list<int> hidden);
// A report kind: its selection button beside its "Imprimir" button, with its filters under.
QGroupBox* kindBox(QWidget* parent, const QString& title, QPushButton* select, QPushButton* print);

}  // namespace velorina
