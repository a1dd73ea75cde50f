#pragma once

#include "data/prompt.h"

class QWidget;

namespace velorina {

// Message boxes and file dialogs shown with Qt.
class QtPrompt : public Prompt {
  public:
    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons) override;
    QString openFile(const FileDialogRequest& request) override;
    void restoreMousePointer() override;
};

}  // namespace velorina
