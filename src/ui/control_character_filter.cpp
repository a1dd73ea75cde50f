#include "ui/control_character_filter.h"

#include "registers/field_characters.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QValidator>

namespace velorina {
namespace {

// A line edit runs its validator on every change before it reports one, so the characters
// it takes out are never seen by anything watching the field.
class ControlCharacterValidator final : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        position = caretWithoutControlCharacters(input, position, FieldLines::One);
        input = withoutControlCharacters(input, FieldLines::One);
        return Acceptable;
    }
};

// The name a text area's mender goes by, so that it is made once.
QString menderName() {
    return QStringLiteral("velorina_sem_controle");
}

// A text area has no validator: its text is mended right after each change, before the
// screen reads it.
class TextAreaMender final : public QObject {
  public:
    explicit TextAreaMender(QPlainTextEdit* area) : QObject(area), area_(area) {
        setObjectName(menderName());
        connect(area, &QPlainTextEdit::textChanged, this, &TextAreaMender::mend);
        mend();
    }

  private:
    void mend() {
        if (mending_) {
            return;
        }
        const QString text = area_->toPlainText();
        const QString kept = withoutControlCharacters(text, FieldLines::Several);
        if (kept == text) {
            return;
        }
        const QScopedValueRollback guard(mending_, true);
        const int caret = caretWithoutControlCharacters(text, area_->textCursor().position(),
                                                        FieldLines::Several);
        area_->setPlainText(kept);
        QTextCursor cursor = area_->textCursor();
        cursor.setPosition(caret);
        area_->setTextCursor(cursor);
    }

    QPlainTextEdit* area_;
    bool mending_ = false;
};

bool insideSpinBox(const QLineEdit* edit) {
    for (const QObject* parent = edit->parent(); parent != nullptr; parent = parent->parent()) {
        if (qobject_cast<const QAbstractSpinBox*>(parent) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

void keepControlCharactersOut(QWidget* window) {
    const QList<QLineEdit*> edits = window->findChildren<QLineEdit*>();
    for (QLineEdit* edit : edits) {
        if (edit->validator() == nullptr && !insideSpinBox(edit)) {
            edit->setValidator(new ControlCharacterValidator(edit));
        }
    }
    const QList<QPlainTextEdit*> areas = window->findChildren<QPlainTextEdit*>();
    for (QPlainTextEdit* area : areas) {
        if (area->findChild<QObject*>(menderName(), Qt::FindDirectChildrenOnly) == nullptr) {
            new TextAreaMender(area);
        }
    }
}

}  // namespace velorina
