#include "ui/report_console_parts.h"

#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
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
    list->setMinimumSize(560, 240);
    return list;
}

QGroupBox* filterBox(QWidget* parent, const QString& title, QLayout* filters) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(filters);
    layout->addStretch();
    return box;
}

ReportKinds::ReportKinds(QWidget* console)
    : QObject(console),
      column_(new QWidget(console)),
      grid_(new QGridLayout(column_)),
      pages_(new QStackedWidget(console)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setColumnStretch(0, 1);
    auto* hint = new QLabel(QStringLiteral("Escolha um relatório na lista à esquerda."), pages_);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    pages_->addWidget(hint);
}

void ReportKinds::addKind(QPushButton* select, QPushButton* print, QWidget* filters) {
    // The button is as wide as its caption in bold, so marking it chosen moves nothing.
    QFont bold = select->font();
    bold.setBold(true);
    select->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(select->text()) + 24);
    const int row = grid_->rowCount();
    grid_->addWidget(select, row, 0);
    grid_->addWidget(print, row, 1);
    if (filters != nullptr && pages_->indexOf(filters) < 0) {
        pages_->addWidget(filters);
    }
    kinds_[select] = filters;
    QObject::connect(select, &QPushButton::clicked, pages_,
                     [this, select, filters] { choose(select, filters); });
}

// The chosen kind's button shows in bold and its filters come up; a kind without filters
// leaves the page as it was (the statistics sheet opens in a window of its own).
void ReportKinds::choose(QPushButton* select, QWidget* filters) {
    if (filters == nullptr) {
        return;
    }
    for (const auto& [button, page] : kinds_) {
        QFont font = button->font();
        font.setBold(button == select);
        button->setFont(font);
    }
    pages_->setCurrentWidget(filters);
}

}  // namespace velorina
