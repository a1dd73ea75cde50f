#pragma once

#include "data/prompt.h"

namespace velorina {

// A Prompt for unattended runs: messages are acknowledged, file dialogs cancelled.
class SilentPrompt : public Prompt {
  public:
    MessageAnswer message(const QString&, const QString&, MessageIcon, MessageButtons,
                          MessageAnswer) override {
        return MessageAnswer::Ok;
    }
    QString openFile(const FileDialogRequest&) override { return QString(); }
};

}  // namespace velorina
