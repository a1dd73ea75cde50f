/*
 * Declares the Qt implementation of Prompt; all its dialogs are modal and shown at the call, and
 * it keeps only the progress dialog between calls.
 */
#pragma once

#include "data/prompt.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace velorina {

// Message boxes and file dialogs shown with Qt.
class QtPrompt : public Prompt {
  public:
    QtPrompt();
    ~QtPrompt() override;

    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons, MessageAnswer defaultAnswer) override;
    QString openFile(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const FileDialogRequest& request) override;
    void restoreMousePointer() override;
    void progress(const QString& text, int done, int total) override;

  private:
    // Null while no progress is shown.
    std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace velorina
