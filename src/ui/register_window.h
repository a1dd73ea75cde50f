#pragma once

#include "ui/screen_window.h"

#include <QString>

#include <functional>

#include <memory>
#include <vector>

namespace velorina {

class RegisterScreen;

// Where one field of a register screen sits: its caption and control name, and its cell
// in a grid of caption/field pairs (span counts pairs).
struct RegisterField {
    QString caption;
    QString name;
    int row;
    int pair;
    int span = 1;
    bool combo = false;  // an editable combo box with no entries (the state field)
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
    QWidget* buildButtons();
    QWidget* buildList();
    void wireEvents();
};

}  // namespace velorina
