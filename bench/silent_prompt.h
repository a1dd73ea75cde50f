#pragma once

#include "data/prompt.h"

namespace velorina {

// A Prompt for unattended runs: messages are acknowledged, questions answered Yes, file
// dialogs cancelled.
class SilentPrompt : public Prompt {
  public:
    MessageAnswer message(const QString&, const QString&, MessageIcon, MessageButtons buttons,
                          MessageAnswer) override {
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    QString openFile(const FileDialogRequest&) override { return QString(); }
};

}  // namespace velorina
