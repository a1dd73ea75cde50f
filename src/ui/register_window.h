#pragma once

#include "ui/screen_window.h"

#include <QString>

#include <functional>

#include <memory>
#include <vector>

namespace velorina {

class RegisterScreen;

// The kind of control a register field is.
enum class RegisterWidget {
    Text,     // a line edit
    Combo,    // an editable combo box; its entries come from the screen
    Date,     // a date picker
    Option,   // an option button captioned with the field's caption
    Caption,  // only the caption, for a row of options
    Button,   // a button beside the fields, captioned with the field's caption
    Note,     // a line of text the screen writes, with no caption of its own
    Memo,     // a text of several lines and paragraphs; Tab leaves it
};

// Where one field of a register screen sits: its caption and control name, and its cell
// in a grid of caption/field pairs (span counts pairs).
struct RegisterField {
    QString caption;
    QString name;
    int row;
    int pair;
    int span = 1;
    bool combo = false;  // an editable combo box (same as widget Combo)
    RegisterWidget widget = RegisterWidget::Text;
    // Options: the options of one choice, of which clicking one unchecks the others.
    QString choice = {};
    // Fields of one panel sit side by side in a frame of that name, which the screen can
    // hide as a whole; the panel takes the grid row of its first field.
    QString panel = {};
    // The field's own event (option clicked, entry chosen or Enter in a combo box, button
    // pressed, date changed by the user) goes to the screen's controlEvent. Options and buttons
    // always send it.
    bool event = false;
    // A date field that holds a birth date: from 1880 to today.
    bool birthDate = false;
};

// The window every register screen uses: its fields in a grid, the Register, Alter,
// Delete and Clear buttons, and the list of stored rows under them. The events go to the
// screen's logic; the fields get the input behaviours listed for the screen.
class RegisterWindow : public ScreenWindow {
    Q_OBJECT
  public:
    RegisterWindow(std::unique_ptr<RegisterScreen> screen, const std::vector<RegisterField>& fields,
                   ProgramSession& session, QWidget* parent);
    void load() override;

  protected:
    // For a screen whose fields are not a plain grid: buildFieldPanel lays them out on a
    // panel under the given window; the buttons and the list come below it as usual.
    RegisterWindow(std::unique_ptr<RegisterScreen> screen,
                   const std::function<QWidget*(QWidget*)>& buildFieldPanel,
                   ProgramSession& session, QWidget* parent);
    RegisterScreen& logic();

  private:
    QWidget* buildFields(const std::vector<RegisterField>& fields);
    QWidget* buildControl(QWidget* parent, const RegisterField& field);
    void wireFieldEvents(const std::vector<RegisterField>& fields);
    QWidget* buildButtons();
    QWidget* buildList();
    void wireEvents();
};

}  // namespace velorina
