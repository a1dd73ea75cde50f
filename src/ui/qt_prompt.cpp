/*
 * Shows the program's prompts with Qt: message boxes, file and folder dialogs, and a progress
 * dialog that persists across calls. Every dialog is parented on the application's active window,
 * so it sits over whichever window is in front. The file dialogs share one set of options and one
 * way of turning the request's filters into Qt's filter string. The progress dialog is created on
 * the first unfinished step and destroyed once done reaches total.
 */
#include "ui/qt_prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace velorina {
namespace {

// Exclamation maps to Qt's Warning icon; None, and any value not listed, fall through to NoIcon.
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer QtPrompt::message(const QString& text, const QString& title, MessageIcon icon,
                                MessageButtons buttons, MessageAnswer defaultAnswer) {
    // A box is either Ok alone or Yes and No; no other set of buttons can come from MessageButtons
    // here.
    QMessageBox box(
        qtIcon(icon), title, text,
        buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        QApplication::activeWindow());
    // A default button is set only on a Yes/No box; a defaultAnswer other than Yes, including Ok,
    // makes No the default.
    if (buttons == MessageButtons::YesNo) {
        box.setDefaultButton(defaultAnswer == MessageAnswer::Yes ? QMessageBox::Yes
                                                                 : QMessageBox::No);
    }
    const int pressed = box.exec();
    // An Ok box answers Ok however it was closed; on a Yes/No box any result other than Yes counts
    // as No.
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

namespace {

// Each filter is shown by its label alone; the pattern Qt matches goes in parentheses
// after it and stays hidden. "*.*" matches every file, with or without an extension.
QString qtFilters(const FileDialogRequest& request) {
    // For example, the label "Text" with the pattern "*.txt" becomes "Text (*.txt)", and the
    // entries are joined by ";;" as Qt expects.
    QStringList filters;
    for (const FileFilter& filter : request.filters) {
        const QString pattern = filter.pattern == u"*.*" ? QStringLiteral("*") : filter.pattern;
        filters << filter.label + QStringLiteral(" (") + pattern + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

// Qt's own dialog is used instead of the platform's, and HideNameFilterDetails is what keeps each
// pattern out of sight.
const QFileDialog::Options kDialogOptions =
    QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;

}  // namespace

// Returns an empty string when the dialog is cancelled.
QString QtPrompt::openFile(const FileDialogRequest& request) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title,
                                        request.startFolder, qtFilters(request), nullptr,
                                        kDialogOptions);
}

QString QtPrompt::saveFile(const FileDialogRequest& request) {
    // With a suggested name, the dialog opens on the folder joined with that name, for example
    // "data" and "copy.bak" give "data/copy.bak"; without one, it opens on the folder alone.
    const QString start = request.suggestedName.isEmpty()
                              ? request.startFolder
                              : QDir(request.startFolder).filePath(request.suggestedName);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, start,
                                        qtFilters(request), nullptr, kDialogOptions);
}

QString QtPrompt::chooseFolder(const FileDialogRequest& request) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), request.title,
                                             request.startFolder,
                                             kDialogOptions | QFileDialog::ShowDirsOnly);
}

// done >= total ends the progress, for example (text, 5, 5), and so does (text, 0, 0), which never
// shows a dialog.
void QtPrompt::progress(const QString& text, int done, int total) {
    if (done >= total) {
        progress_.reset();
        return;
    }
    // Built once per run of steps: it has no cancel button, shows at once, and blocks every other
    // window until it is closed.
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>(QApplication::activeWindow());
        progress_->setWindowTitle(programTitle());
        progress_->setCancelButton(nullptr);
        progress_->setMinimumDuration(0);
        progress_->setWindowModality(Qt::ApplicationModal);
    }
    // The maximum is set before the value, so that a new total is in place before the value is
    // compared with it.
    progress_->setMaximum(total);
    progress_->setValue(done);
    progress_->setLabelText(text);
    // The work runs on this thread: let the dialog paint between steps.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Defined here, where QProgressDialog is a complete type, because the unique_ptr member needs that
// type complete to destroy it.
QtPrompt::QtPrompt() = default;
QtPrompt::~QtPrompt() = default;

void QtPrompt::restoreMousePointer() {
    // Qt keeps override cursors on a stack and each restore pops only one, so the loop pops until
    // none is left.
    while (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace velorina
