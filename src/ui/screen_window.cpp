#include "ui/screen_window.h"

#include "app/screen.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"

#include <QCloseEvent>

namespace velorina {

ScreenWindow::ScreenWindow(std::unique_ptr<Screen> screen, ProgramSession& session, QWidget* parent)
    : QDialog(parent), session_(session), screen_(std::move(screen)) {
    setObjectName(screen_->name());
    setAttribute(Qt::WA_DeleteOnClose, false);
    binder_ = new FormBinder(this, screen_->form(), session.report(), screen_->moduleLabel(),
                             [&session] { session.endProgram(); });
}

ScreenWindow::~ScreenWindow() = default;

void ScreenWindow::closeEvent(QCloseEvent* event) {
    if (!closingBySession_) {
        session_.windowClosedByUser(objectName());
    }
    event->accept();
}

void ScreenWindow::reject() {
    close();
}

}  // namespace velorina
