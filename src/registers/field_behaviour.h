#pragma once

#include <QChar>
#include <QString>

#include "registers/field_kind.h"
#include "registers/field_state.h"

namespace velorina {

// Character codes of the control keys a masked field lets through.
namespace FieldKey {
inline constexpr char16_t CtrlC = 3;
inline constexpr char16_t Backspace = 8;
inline constexpr char16_t CtrlV = 22;
inline constexpr char16_t CtrlW = 23;
inline constexpr char16_t CtrlX = 24;
}  // namespace FieldKey

struct FocusInOutcome {
    QString text;
    bool selectAll = false;     // caret at 0 and the whole text selected
    bool resetColours = false;  // white background, black text
};

struct KeyOutcome {
    FieldState beforeKey;  // the field once the length rules have run, before the key lands
    FieldState state;      // the field after the key, as it then shows
    bool swallowed = false;
    bool moveFocus = false;  // the focus goes on to the next field; the key stays here
    bool whiteBackground = false;
};

struct TextChangeOutcome {
    FieldState state;
    bool whiteBackground = false;
};

// How a field of one kind reacts to focus, keys and text changes. Every reaction is a pure
// function of what the field holds, so a window only has to carry the outcome out.
class FieldBehaviour {
  public:
    explicit FieldBehaviour(FieldKind kind) : kind_(kind) {}

    FieldKind kind() const { return kind_; }

    // A field that shows its mask is emptied as it gains the focus; phone and area-code
    // fields then also get their colours back and select everything.
    FocusInOutcome focusIn(const QString& text) const;

    // An empty masked field shows its mask again.
    QString focusOut(const QString& text) const;

    // A character key typed into the field: phone and area-code fields swallow all but
    // digits, the comma and the clipboard and Backspace keys, and insert their separators
    // by the length the text had before the key. The key then replaces the selection or is
    // inserted at the caret (Backspace deletes); clipboard keys leave the text to the
    // editor. The text-change rule runs after every change the key causes. An area-code
    // field takes two digits: the second moves the focus on, and a third is not taken.
    KeyOutcome keyPressed(const FieldState& field, QChar key) const;

    // Any change of the text, typed or set: the area code wraps two characters in
    // parentheses, the upper- and lower-case fields change case and keep the caret.
    TextChangeOutcome textChanged(const FieldState& field) const;

  private:
    FieldState afterChange(const FieldState& before, const FieldState& after) const;

    FieldKind kind_;
};

}  // namespace velorina
