#include "ui/list_behaviour.h"

#include "registers/name_search.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include <vector>

namespace velorina {

namespace {

const char* const kAttached = "velorinaListBehaviour";

// The box's entries that hold the typed text, in the box's order. The entries' search keys
// are made once per filling of the box, not at every key.
class NameMatches : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void follow(QAbstractItemModel* entries) {
        if (sourceModel() == entries) {
            return;
        }
        if (sourceModel() != nullptr) {
            disconnect(sourceModel(), nullptr, this, nullptr);
        }
        keys_.clear();
        setSourceModel(entries);
        connect(entries, &QAbstractItemModel::modelReset, this, [this] { keys_.clear(); });
        connect(entries, &QAbstractItemModel::layoutChanged, this, [this] { keys_.clear(); });
        connect(entries, &QAbstractItemModel::rowsInserted, this, [this] { keys_.clear(); });
        connect(entries, &QAbstractItemModel::rowsRemoved, this, [this] { keys_.clear(); });
        connect(entries, &QAbstractItemModel::dataChanged, this, [this] { keys_.clear(); });
    }

    void setTyped(const QString& typed) {
        typed_ = searchKey(typed.trimmed());
        invalidateRowsFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (typed_.isEmpty()) {
            return false;
        }
        const QAbstractItemModel* entries = sourceModel();
        if (keys_.size() != static_cast<size_t>(entries->rowCount())) {
            keys_.clear();
            keys_.reserve(static_cast<size_t>(entries->rowCount()));
            for (int i = 0; i < entries->rowCount(); ++i) {
                keys_.push_back(searchKey(entries->index(i, 0).data().toString()));
            }
        }
        return !parent.isValid() && keys_.at(static_cast<size_t>(row)).contains(typed_);
    }

  private:
    QString typed_;
    mutable std::vector<QString> keys_;
};

class PopupCloser : public QObject {
  public:
    PopupCloser(QComboBox* box, QCompleter* completer) : QObject(box), completer_(completer) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        connect(box, &QComboBox::activated, this, [this] { hide(); });
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            hide();
        }
        return false;
    }

  private:
    void hide() {
        QAbstractItemView* popup = completer_->popup();
        if (popup->isVisible()) {
            popup->hide();
        }
    }

    QCompleter* completer_;
};

void completeNames(QComboBox* box) {
    auto* matches = new NameMatches(box);
    auto* completer = new QCompleter(box);
    completer->setModel(matches);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setMaxVisibleItems(12);
    // The box offers the names itself, as each key is typed; the editor is not given the
    // completer, so it never offers the list on its own.
    completer->setWidget(box->lineEdit());
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, completer,
                     [box, matches, completer](const QString& text) {
                         matches->follow(box->model());
                         matches->setTyped(text);
                         // A box that moved the focus on by itself (a name typed whole)
                         // offers nothing.
                         const bool typing = box->hasFocus() || box->lineEdit()->hasFocus();
                         if (typing && matches->rowCount() > 0) {
                             completer->complete();
                         } else if (completer->popup()->isVisible()) {
                             completer->popup()->hide();
                         }
                     });
    // A name chosen from the offer is that entry of the box, chosen as from its own list.
    QObject::connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), box,
                     [box, matches, completer](const QModelIndex& offered) {
                         const auto* shown =
                             qobject_cast<const QAbstractProxyModel*>(completer->completionModel());
                         const QModelIndex match = shown ? shown->mapToSource(offered) : offered;
                         const int row = matches->mapToSource(match).row();
                         if (row < 0) {
                             return;
                         }
                         box->setCurrentIndex(row);
                         emit box->activated(row);
                         emit box->textActivated(box->itemText(row));
                     });
    // The offer goes away with the focus, and once an entry is chosen from the box's own list.
    new PopupCloser(box, completer);
}

// Completes a date part's list as the focus leaves it: its entry, the first entry it
// begins, or nothing.
class DatePartCompletion : public QObject {
  public:
    explicit DatePartCompletion(QComboBox* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
        // While typed, the rest of the first entry the text begins shows selected.
        auto* inline_ = new QCompleter(box->model(), box);
        inline_->setCompletionMode(QCompleter::InlineCompletion);
        inline_->setCaseSensitivity(Qt::CaseInsensitive);
        box->setCompleter(inline_);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::FocusOut ||
            static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
            return false;
        }
        const QString typed = box_->currentText();
        if (typed.trimmed().isEmpty() || box_->count() == 0) {
            return false;
        }
        QStringList entries;
        for (int i = 0; i < box_->count(); ++i) {
            entries << box_->itemText(i);
        }
        const int entry = entryTypedAs(entries, typed);
        const QString completed = entry < 0 ? QString() : entries.at(entry);
        if (completed != typed) {
            box_->setCurrentIndex(entry);
            box_->setEditText(completed);
            // The screen hears of it as of a typed change, so the date shown follows.
            emit box_->lineEdit()->textEdited(completed);
        }
        return false;
    }

  private:
    QComboBox* box_;
};

bool isDatePartList(const QComboBox& box) {
    static const QRegularExpression datePart(QStringLiteral("^cb(dia|mes|ano)\\d+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return datePart.match(box.objectName()).hasMatch();
}

}  // namespace

void attachListBehaviour(QComboBox* box) {
    if (box->property(kAttached).toBool()) {
        return;
    }
    box->setProperty(kAttached, true);
    if (!box->isEditable() || box->lineEdit() == nullptr) {
        return;
    }
    if (isDatePartList(*box)) {
        new DatePartCompletion(box);
    } else {
        completeNames(box);
    }
}

void attachListBehaviours(QWidget* window) {
    const QList<QComboBox*> boxes = window->findChildren<QComboBox*>();
    for (QComboBox* box : boxes) {
        attachListBehaviour(box);
    }
}

}  // namespace velorina
