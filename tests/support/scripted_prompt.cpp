/*
 * Records every message twice, in pending_ for takeOldest to drain and in all_ for good, while
 * questions and file dialogs take their answers from the front of their queues.
 */
#include "support/scripted_prompt.h"

#include <stdexcept>

namespace velorina::testing {

MessageAnswer ScriptedPrompt::message(const QString& text, const QString& title, MessageIcon icon,
                                      MessageButtons buttons, MessageAnswer defaultAnswer) {
    const ShownMessage shown{text, title, icon, buttons, defaultAnswer};
    pending_.push_back(shown);
    all_.push_back(shown);
    // Messages with only an Ok button never consume a queued answer.
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    if (answers_.empty()) {
        faults_ << QStringLiteral("question without a queued answer: \"%1\"").arg(text);
        return MessageAnswer::No;
    }
    const std::optional<MessageAnswer> answer = answers_.front();
    answers_.pop_front();
    // A nullopt queued by queueEnter resolves to the caller's defaultAnswer.
    return answer.value_or(defaultAnswer);
}

QString ScriptedPrompt::openFile(const FileDialogRequest& request) {
    fileDialogs_.push_back(request);
    if (files_.empty()) {
        // An empty path is what the code under test gets as a cancelled dialog.
        faults_ << QStringLiteral("file dialog \"%1\" without a queued file").arg(request.title);
        return QString();
    }
    const QString path = files_.front();
    files_.pop_front();
    return path;
}

// Save dialogs are logged in fileDialogs_ and draw from files_ just as open dialogs do.
QString ScriptedPrompt::saveFile(const FileDialogRequest& request) {
    return openFile(request);
}

QString ScriptedPrompt::chooseFolder(const FileDialogRequest& request) {
    return openFile(request);
}

void ScriptedPrompt::progress(const QString& text, int, int) {
    // The step counts are ignored; only the text is kept.
    progressSteps_ << text;
}

ShownMessage ScriptedPrompt::takeOldest() {
    if (pending_.empty()) {
        throw std::out_of_range("no message was shown");
    }
    ShownMessage oldest = pending_.front();
    pending_.pop_front();
    return oldest;
}

// MessageIcon::None, and any value outside the listed ones, yields "none".
QString describe(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QStringLiteral("information");
        case MessageIcon::Exclamation:
            return QStringLiteral("exclamation");
        case MessageIcon::Critical:
            return QStringLiteral("critical");
        case MessageIcon::None:
            break;
    }
    return QStringLiteral("none");
}

}  // namespace velorina::testing
