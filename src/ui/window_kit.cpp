#include "ui/window_kit.h"

#include "ui/application_setup.h"
#include "ui/row_list.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace velorina {

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& tooltip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    if (!tooltip.isEmpty()) {
        button->setToolTip(tooltip);
    }
    return button;
}

QLineEdit* namedLineEdit(QWidget* parent, const QString& name, bool password) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
    }
    return edit;
}

QComboBox* namedCombo(QWidget* parent, const QString& name, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
    }
    return combo;
}

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QRadioButton* namedOption(QWidget* parent, const QString& name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setAutoExclusive(false);
    return option;
}

RowList* namedList(QWidget* parent, const QString& name, int columns) {
    auto* list = new RowList(columns, parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    return list;
}

QDateEdit* namedDatePicker(QWidget* parent, const QString& name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setMinimumDate(QDate(1900, 1, 1));
    picker->setCalendarPopup(true);
    return picker;
}

void allowEmptyDate(QDateEdit* picker) {
    picker->setMinimumDate(QDate(1800, 1, 1));
    picker->setSpecialValueText(QStringLiteral(" "));
}

QGroupBox* namedGroup(QWidget* parent, const QString& name, const QString& title) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

QFrame* namedFrame(QWidget* parent, const QString& name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

QLabel* emphasisedLabel(QWidget* parent, const QString& text, int extraPoints) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + extraPoints);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QWidget* programHeading(QWidget* parent, const QString& text) {
    auto* heading = new QWidget(parent);
    auto* icon = new QLabel(heading);
    icon->setObjectName(QStringLiteral("imgIcone"));
    icon->setPixmap(programIcon().pixmap(48, 48));
    auto* layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(icon);
    auto* title = emphasisedLabel(heading, text, 8);
    title->setWordWrap(false);
    layout->addWidget(title);
    layout->addStretch();
    return heading;
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace velorina
