#pragma once

#include "data/prompt.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace velorina::testing {

struct ShownMessage {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// A Prompt that records every message and answers questions and file dialogs from queues.
// A question or file dialog with nothing queued is a script fault: it is recorded in
// faults() and answered No / Cancel, so the code under test carries on.
class ScriptedPrompt : public Prompt {
  public:
    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons) override;
    QString openFile(const FileDialogRequest& request) override;
    // Save dialogs take their answers from the same queue of files.
    QString saveFile(const FileDialogRequest& request) override;
    // So do folder choosers.
    QString chooseFolder(const FileDialogRequest& request) override;
    void progress(const QString& text, int done, int total) override;

    void queueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    void queueFile(const QString& path) { files_.push_back(path); }

    // Messages not yet taken, oldest first.
    const std::deque<ShownMessage>& pending() const { return pending_; }
    ShownMessage takeOldest();  // throws std::out_of_range when there is none
    const std::vector<ShownMessage>& all() const { return all_; }
    const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    const QStringList& faults() const { return faults_; }
    const QStringList& progressSteps() const { return progressSteps_; }
    void clearFaults() { faults_.clear(); }
    bool answersLeft() const { return !answers_.empty() || !files_.empty(); }

  private:
    std::deque<MessageAnswer> answers_;
    std::deque<QString> files_;
    std::deque<ShownMessage> pending_;
    std::vector<ShownMessage> all_;
    std::vector<FileDialogRequest> fileDialogs_;
    QStringList faults_;
    QStringList progressSteps_;
};

QString describe(MessageIcon icon);

}  // namespace velorina::testing
