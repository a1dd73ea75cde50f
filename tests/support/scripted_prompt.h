#pragma once

#include "data/prompt.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace velorina::testing {

struct ShownMessage {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultAnswer = MessageAnswer::No;  // the button the question starts on
};

// A Prompt that records every message and answers questions and file dialogs from queues.
// A question or file dialog with nothing queued is a script fault: it is recorded in
// faults() and answered No / Cancel, so the code under test carries on.
class ScriptedPrompt : public Prompt {
  public:
    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons, MessageAnswer defaultAnswer) override;
    QString openFile(const FileDialogRequest& request) override;
    // Save dialogs take their answers from the same queue of files.
    QString saveFile(const FileDialogRequest& request) override;
    // So do folder choosers.
    QString chooseFolder(const FileDialogRequest& request) override;
    void progress(const QString& text, int done, int total) override;

    void queueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    // The next question is answered as Enter answers it: with its default button.
    void queueEnter() { answers_.push_back(std::nullopt); }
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
    std::deque<std::optional<MessageAnswer>> answers_;  // nullopt: the default button
    std::deque<QString> files_;
    std::deque<ShownMessage> pending_;
    std::vector<ShownMessage> all_;
    std::vector<FileDialogRequest> fileDialogs_;
    QStringList faults_;
    QStringList progressSteps_;
};

QString describe(MessageIcon icon);

}  // namespace velorina::testing
