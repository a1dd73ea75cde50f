#include "ui/field_behaviour_binder.h"

#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <optional>

#include "registers/field_use_table.h"

namespace velorina {

namespace {

// The character code a key press stands for, as the field's key rules read it: Backspace,
// Ctrl with a letter (Ctrl+C is 3, Ctrl+V 22) or a printable character. Keys without one
// (arrows, Delete, Tab, Enter, Escape) are left to the editor and the dialog.
std::optional<QChar> characterCode(const QKeyEvent& event) {
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    if (event.key() == Qt::Key_Backspace) {
        return QChar(control ? char16_t(127) : FieldKey::Backspace);
    }
    if (control && !event.modifiers().testFlag(Qt::AltModifier) && event.key() >= Qt::Key_A &&
        event.key() <= Qt::Key_Z) {
        return QChar(char16_t(event.key() - Qt::Key_A + 1));
    }
    const QString text = event.text();
    if (text.size() == 1 && text[0] >= u' ' && text[0] != QChar(char16_t(127))) {
        return text[0];
    }
    return std::nullopt;
}

FieldState readState(const QLineEdit& editor) {
    if (editor.hasSelectedText()) {
        return {editor.text(), editor.selectionStart(), editor.selectionLength()};
    }
    return {editor.text(), editor.cursorPosition(), 0};
}

void paintWhite(QWidget& field, bool blackText) {
    QPalette palette = field.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        if (blackText) {
            palette.setColor(group, QPalette::Text, Qt::black);
        }
    }
    if (palette != field.palette()) {
        field.setPalette(palette);
    }
}

}  // namespace

FieldBehaviourBinder::FieldBehaviourBinder(QWidget* field, QLineEdit* editor, FieldKind kind)
    : QObject(field), field_(field), editor_(editor), behaviour_(kind) {
    field_->installEventFilter(this);
    connect(editor_, &QLineEdit::textChanged, this, &FieldBehaviourBinder::changeText);
}

bool FieldBehaviourBinder::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::FocusIn:
            gainFocus(event);
            return true;
        case QEvent::FocusOut:
            loseFocus();
            return false;
        case QEvent::KeyPress:
            return pressKey(static_cast<QKeyEvent*>(event));
        default:
            return false;
    }
}

void FieldBehaviourBinder::gainFocus(QEvent* event) {
    // Let the editor take the focus its own way first (a line edit selects everything on
    // Tab), then set the text and selection the behaviour asks for.
    static_cast<QObject*>(field_)->event(event);
    if (!hasMask(behaviour_.kind())) {
        return;
    }
    const FocusInOutcome outcome = behaviour_.focusIn(editor_->text());
    if (outcome.resetColours) {
        paintWhite(*field_, true);
    }
    FieldState state = readState(*editor_);
    if (outcome.text != state.text) {
        state = {outcome.text, static_cast<int>(outcome.text.size()), 0};
    }
    if (outcome.selectAll) {
        state = {outcome.text, 0, static_cast<int>(outcome.text.size())};
    }
    write(state);
}

void FieldBehaviourBinder::loseFocus() {
    const QString text = behaviour_.focusOut(editor_->text());
    if (text != editor_->text()) {
        write({text, static_cast<int>(text.size()), 0});
    }
}

bool FieldBehaviourBinder::pressKey(QKeyEvent* event) {
    if (!filtersKeys(behaviour_.kind())) {
        return false;
    }
    if (event->matches(QKeySequence::Paste)) {
        return paste();
    }
    const std::optional<QChar> key = characterCode(*event);
    if (!key) {
        return false;
    }
    const KeyOutcome outcome = behaviour_.keyPressed(readState(*editor_), *key);
    if (outcome.whiteBackground) {
        paintWhite(*field_, false);
    }
    if (!outcome.handled) {
        return false;  // the editor inserts, copies or pastes as usual
    }
    if (outcome.state != readState(*editor_)) {
        write(outcome.state);
    }
    return true;
}

// Digits pasted go in as typed ones do; any other text is the editor's to paste.
bool FieldBehaviourBinder::paste() {
    const std::optional<FieldState> state =
        behaviour_.pasted(readState(*editor_), QGuiApplication::clipboard()->text());
    if (!state) {
        return false;
    }
    paintWhite(*field_, false);
    write(*state);
    return true;
}

void FieldBehaviourBinder::changeText() {
    if (writing_) {
        return;
    }
    const FieldState state = readState(*editor_);
    const TextChangeOutcome outcome = behaviour_.textChanged(state);
    if (outcome.whiteBackground) {
        paintWhite(*field_, false);
    }
    if (outcome.state != state) {
        write(outcome.state);
    }
}

void FieldBehaviourBinder::write(const FieldState& state) {
    const QScopedValueRollback guard(writing_, true);
    if (editor_->text() != state.text) {
        editor_->setText(state.text);
    }
    if (state.selectionLength > 0) {
        // Anchored at the end, so that the caret sits at the start of the selection.
        editor_->setSelection(state.caret + state.selectionLength, -state.selectionLength);
    } else {
        editor_->setCursorPosition(state.caret);
    }
}

bool attachFieldBehaviour(QWidget* field, FieldKind kind) {
    QLineEdit* editor = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        editor = combo->lineEdit();
    }
    if (editor == nullptr) {
        return false;
    }
    if (hasMask(kind) && editor->text().isEmpty()) {
        editor->setText(fieldMask(kind));
    }
    new FieldBehaviourBinder(field, editor, kind);
    return true;
}

QStringList attachFieldBehaviours(QWidget* screen, QStringView screenName) {
    QStringList unbound;
    for (const FieldUse& use : fieldUsesOf(screenName)) {
        const QString name = use.field.toString();
        if (!attachFieldBehaviour(screen->findChild<QWidget*>(name), use.kind)) {
            unbound.append(name);
        }
    }
    return unbound;
}

}  // namespace velorina
