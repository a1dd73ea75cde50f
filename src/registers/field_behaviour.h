#pragma once

#include <QChar>
#include <QString>

#include <optional>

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
    FieldState state;  // the field after the key, as it then shows
    // The field's own rule dealt with the key (a digit laid out in the mask, a Backspace, a
    // key refused); the editor never sees it. Otherwise the editor carries the key out.
    bool handled = false;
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

    // A character key typed into the field. Phone and area-code fields refuse all but
    // digits, the comma and the clipboard and Backspace keys. A digit or a Backspace works
    // on the digits alone: the digit goes in at the caret (replacing the selected digits)
    // unless the field already holds all it takes, Backspace takes out the selected digits
    // or the one before the caret, and the digits are laid out again in the mask that fits
    // them. The keys never move the focus. A field holding text that fits no mask is edited
    // as plain text; the comma and the clipboard keys are left to the editor.
    KeyOutcome keyPressed(const FieldState& field, QChar key) const;

    // Text pasted into a phone or area-code field: digits (with the characters of a mask
    // around them) go in at the caret as typed digits would, as many as the field takes.
    // Nothing for any other text or kind of field: the editor pastes it as it is.
    std::optional<FieldState> pasted(const FieldState& field, const QString& text) const;

    // Any change of the text, typed or set: the area code wraps two digits in
    // parentheses, the upper- and lower-case fields change case and keep the caret.
    TextChangeOutcome textChanged(const FieldState& field) const;

  private:
    FieldState afterChange(const FieldState& before, const FieldState& after) const;

    FieldKind kind_;
};

}  // namespace velorina
