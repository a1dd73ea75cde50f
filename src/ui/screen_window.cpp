#include "ui/screen_window.h"

#include "app/screen.h"
#include "ui/control_character_filter.h"
#include "ui/form_binder.h"
#include "ui/list_behaviour.h"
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

ScreenWindow::~ScreenWindow() {
    // The widgets still send signals while the dialog takes itself down (an editable combo
    // box losing the focus reports its text as chosen); none may reach the screen's logic,
    // which is gone by then.
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children) {
        QObject::disconnect(child, nullptr, this, nullptr);
        QObject::disconnect(child, nullptr, binder_, nullptr);
    }
}

void ScreenWindow::closeEvent(QCloseEvent* event) {
    if (!closingBySession_ && !session_.windowClosedByUser(objectName())) {
        event->ignore();
        return;
    }
    event->accept();
}

void ScreenWindow::showEvent(QShowEvent* event) {
    keepControlCharactersOut(this);
    attachListBehaviours(this);
    QDialog::showEvent(event);
}

void ScreenWindow::reject() {
    close();
}

}  // namespace velorina
