#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "registers/field_behaviour.h"

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace velorina {

// Carries a field behaviour out on a line edit or an editable combo box: it watches the
// field's focus and character keys and the editor's text changes, and writes the
// outcomes back. The field owns it.
class FieldBehaviourBinder : public QObject {
    Q_OBJECT

  public:
    FieldBehaviourBinder(QWidget* field, QLineEdit* editor, FieldKind kind);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void gainFocus(QEvent* event);
    void loseFocus();
    bool pressKey(QKeyEvent* event);
    void changeText();
    bool paste();
    void write(const FieldState& state);

    QWidget* field_;
    QLineEdit* editor_;
    FieldBehaviour behaviour_;
    bool writing_ = false;
};

// Binds one field, a line edit or an editable combo box, and gives an empty masked field
// its mask. False when the field is neither.
bool attachFieldBehaviour(QWidget* field, FieldKind kind);

// Binds every field the table of field uses lists for the screen, found by object name
// under it. Returns the names of the listed fields it could not bind.
QStringList attachFieldBehaviours(QWidget* screen, QStringView screenName);

}  // namespace velorina
