#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velorina {

enum class MessageIcon { None, Information, Exclamation, Critical };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct FileFilter {
    QString label;    // what the user reads, e.g. "Arqs. MDB(*.mdb)"
    QString pattern;  // e.g. "*.mdb"
};

struct FileDialogRequest {
    QString title;
    QString startFolder;
    QString suggestedName;            // the file name a save dialog offers, in startFolder
    std::vector<FileFilter> filters;  // the first one is selected
};

// The one gate for message boxes, yes/no questions and file dialogs. The program fills it
// with Qt dialogs; tests fill it with scripted answers and record what was shown.
class Prompt {
  public:
    virtual ~Prompt() = default;

    // defaultAnswer: the button a question starts on, the one Enter presses. A question
    // whose "Sim" deletes or ends something starts on "Não", and so does any question that
    // does not say otherwise. A box with only OK ignores it.
    virtual MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                                  MessageButtons buttons,
                                  MessageAnswer defaultAnswer = MessageAnswer::No) = 0;

    // Returns the chosen existing file, or an empty text when the user cancels.
    virtual QString openFile(const FileDialogRequest& request) = 0;

    // Returns the file name chosen to save to, or an empty text when the user cancels.
    virtual QString saveFile(const FileDialogRequest& request);

    // Returns the chosen existing folder, or an empty text when the user cancels. The
    // request's filters are not used.
    virtual QString chooseFolder(const FileDialogRequest& request);

    // Puts the mouse pointer back to the default arrow (after a wait cursor).
    virtual void restoreMousePointer() {}

    // Shows how far a long task has got: done of total steps, the current one described
    // by text. done == total ends the indication.
    virtual void progress(const QString& text, int done, int total);

    // Convenience for the common OK box with the program's message title.
    void tell(const QString& text, MessageIcon icon);
    // Yes/No question with the program's message title; true on Yes.
    bool ask(const QString& text, MessageIcon icon = MessageIcon::None,
             MessageAnswer defaultAnswer = MessageAnswer::No);
};

// Titles of the program's windows and boxes.
QString programTitle();       // "Velorina"
QString messageTitle();       // title of validation, confirmation and success boxes
QString errorReportTitle();   // title of the error report's box
QString exitDialogCaption();  // caption of the exit dialog
QString supportContact();     // shown by the data store's two failure messages

}  // namespace velorina
