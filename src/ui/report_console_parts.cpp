#include "ui/report_console_parts.h"

#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {

QComboBox* filterCombo(QWidget* parent, const QString& name) {
    QComboBox* combo = namedCombo(parent, name, true);
    combo->setMinimumWidth(170);
    return combo;
}

RowList* previewList(QWidget* parent, const QString& name, int columns,
                     std::initializer_list<int> hidden) {
    RowList* list = namedList(parent, name, columns);
    list->setColumnHidden(0, true);
    for (int column : hidden) {
        list->setColumnHidden(column, true);
    }
    list->header()->resizeSection(1, 260);
    list->setMinimumSize(640, 360);
    return list;
}

// A report kind: its selection button beside its "Imprimir" button, with its filters under.
QGroupBox* kindBox(QWidget* parent, const QString& title, QPushButton* select, QPushButton* print) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select, 1);
    buttons->addWidget(print);
    layout->addLayout(buttons);
    return box;
}

}  // namespace velorina
