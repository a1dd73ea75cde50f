#include "ui/window_kit.h"

#include "ui/application_setup.h"
#include "ui/date_input.h"
#include "ui/row_list.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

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

namespace {

// A drop-down whose list opens showing its entries at their full height, as many as it
// shows at once. The toolkit can open the list of a box that reaches past the screen's
// edge as a thin strip; the list is then given the height its entries need, within the
// screen.
class WholeListCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;

    void showPopup() override {
        QComboBox::showPopup();
        QAbstractItemView* list = view();
        QWidget* popup = list->window();
        const int rows = std::min(count(), maxVisibleItems());
        int needed = 0;
        for (int row = 0; row < rows; ++row) {
            needed +=
                list->visualRect(model()->index(row, modelColumn(), rootModelIndex())).height();
        }
        const int shown = list->viewport()->height();
        if (popup == this || needed <= shown) {
            return;
        }
        QRect place = popup->geometry();
        place.setHeight(place.height() + needed - shown);
        if (const QScreen* where = screen()) {
            const QRect room = where->availableGeometry();
            if (place.bottom() > room.bottom()) {
                place.moveBottom(std::max(room.bottom(), room.top() + place.height() - 1));
            }
            place.moveTop(std::max(place.top(), room.top()));
        }
        popup->setGeometry(place);
    }
};

}  // namespace

QComboBox* namedCombo(QWidget* parent, const QString& name, bool editable) {
    auto* combo = new WholeListCombo(parent);
    combo->setObjectName(name);
    // The entries are held as one list shared with the screen's state, so a box of a
    // whole roll's names is filled and freed without an item object per name.
    combo->setModel(new QStringListModel(combo));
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

DateInput* namedDatePicker(QWidget* parent, const QString& name, const QString& caption,
                           DateRange range) {
    return new DateInput(parent, name, caption, range);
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

namespace {

// Room a window manager's frame takes around a window, at the least: the frame is not known
// before the window shows, and some platforms report none.
constexpr int kTitleBarRoom = 36;
constexpr int kBorderRoom = 4;

QMargins frameRoom(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {std::max(inner.left() - frame.left(), kBorderRoom),
            std::max(inner.top() - frame.top(), kTitleBarRoom),
            std::max(frame.right() - inner.right(), kBorderRoom),
            std::max(frame.bottom() - inner.bottom(), kBorderRoom)};
}

const QScreen* screenOf(const QWidget* window) {
    if (const QWidget* parent = window->parentWidget()) {
        return parent->screen();
    }
    return window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

QRect screenRoom(const QWidget* window) {
    const QScreen* screen = screenOf(window);
    return screen == nullptr ? QRect()
                             : screen->availableGeometry().marginsRemoved(frameRoom(window));
}

// Grows a window whose contents came to need more room (controls shown), as far as the
// screen allows, keeping it on the screen; what does not fit scrolls.
class GrowWithContents : public QObject {
  public:
    GrowWithContents(QWidget* window, QWidget* page) : QObject(page), window_(window), page_(page) {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == page_ && event->type() == QEvent::LayoutRequest && window_->isVisible()) {
            grow();
        }
        return false;
    }

  private:
    void grow() {
        const QRect room = screenRoom(window_);
        if (room.isEmpty()) {
            return;
        }
        const QSize needed = page_->minimumSizeHint().expandedTo(window_->size());
        const QSize size = needed.boundedTo(room.size());
        if (size == window_->size()) {
            return;
        }
        QRect client(window_->geometry().topLeft(), size);
        client.moveRight(std::min(client.right(), room.right()));
        client.moveBottom(std::min(client.bottom(), room.bottom()));
        client.moveTopLeft(
            QPoint(std::max(client.left(), room.left()), std::max(client.top(), room.top())));
        window_->setGeometry(client);
    }

    QWidget* window_;
    QWidget* page_;
};

// Moves the window's box layout, with everything in it, onto a page inside a scroll area
// that fills the window. Any other layout stays as it is.
void scrollContents(QWidget* window) {
    auto* outer = qobject_cast<QBoxLayout*>(window->layout());
    if (outer == nullptr || window->findChild<QScrollArea*>(QStringLiteral("WindowScroll"),
                                                            Qt::FindDirectChildrenOnly)) {
        return;
    }
    // The page is the window's own from the start, so moving controls onto it keeps their
    // order under the Tab key.
    auto* page = new QWidget(window);
    page->setObjectName(QStringLiteral("WindowPage"));
    auto* inner = new QBoxLayout(outer->direction(), page);
    inner->setContentsMargins(outer->contentsMargins());
    inner->setSpacing(outer->spacing());
    while (outer->count() > 0) {
        const int stretch = outer->stretch(0);
        QLayoutItem* item = outer->takeAt(0);
        if (QLayout* layout = item->layout()) {
            inner->addLayout(layout, stretch);
        } else if (QWidget* widget = item->widget()) {
            inner->addWidget(widget, stretch, item->alignment());
            delete item;
        } else {
            inner->addItem(item);
            inner->setStretch(inner->count() - 1, stretch);
        }
    }
    // Controls kept outside the layout (values nobody edits) go along, hidden as they were.
    const QList<QWidget*> loose = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* widget : loose) {
        if (widget != page && !widget->isWindow()) {
            const bool hidden = widget->isHidden();
            widget->setParent(page);
            widget->setHidden(hidden);
        }
    }
    delete outer;

    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("WindowScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    new GrowWithContents(window, page);
}

}  // namespace

void placeOnScreen(QWidget* window, QSize size) {
    const QScreen* screen = screenOf(window);
    if (screen == nullptr) {
        window->resize(size);
        return;
    }
    const QRect room = screenRoom(window);
    QRect client(QPoint(), size.boundedTo(room.size()));
    client.moveCenter(room.center());
    client.moveTopLeft(
        QPoint(std::max(client.left(), room.left()), std::max(client.top(), room.top())));
    window->setGeometry(client);
}

void fitToScreen(QWidget* window) {
    window->ensurePolished();
    QSize wanted = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    wanted = wanted.expandedTo(window->minimumSizeHint());
    scrollContents(window);
    placeOnScreen(window, wanted);
}

void keepPlaceWhenHidden(QWidget* control) {
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
}

void keepPlacesWhenHidden(QWidget* panel) {
    const QList<QWidget*> controls = panel->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        keepPlaceWhenHidden(control);
    }
}

}  // namespace velorina
