#pragma once

#include <QDialog>

#include <memory>

namespace velorina {

class FormBinder;
class ProgramSession;
class Screen;

// A window over one screen's logic: it owns the logic and the binder between the two.
// Closing the window by its close box tells the session, which decides what follows.
class ScreenWindow : public QDialog {
    Q_OBJECT
  public:
    ScreenWindow(std::unique_ptr<Screen> screen, ProgramSession& session, QWidget* parent);
    ~ScreenWindow() override;

    Screen& screen() { return *screen_; }
    FormBinder& binder() { return *binder_; }

    // Runs the screen's opening procedure and pushes what it set into the widgets.
    virtual void load() {}

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // Before the window first shows, its text fields are made to keep control characters
    // out (see keepControlCharactersOut).
    void showEvent(QShowEvent* event) override;

    ProgramSession& session_;
    std::unique_ptr<Screen> screen_;
    FormBinder* binder_;  // owned by this window

  private:
    bool closingBySession_ = false;
    friend class ProgramSession;
};

}  // namespace velorina
