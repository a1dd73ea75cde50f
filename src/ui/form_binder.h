#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace velorina {

class ErrorReport;
class Form;

// Keeps a window's widgets and its screen's Form in step. Each event pulls what the user
// changed into the form, runs the screen's procedure, and pushes the form back into the
// widgets. Controls are matched by objectName; "Caption" stands for the window title.
class FormBinder : public QObject {
    Q_OBJECT
  public:
    // moduleLabel and report catch whatever escapes an event; programEnded runs when an
    // event asks the program to end.
    FormBinder(QWidget* window, Form& form, ErrorReport& report, QString moduleLabel,
               std::function<void()> programEnded);

    void pull();
    void push();
    void run(const QString& procedure, const std::function<void()>& event);

    // Wiring helpers: the procedure name is what the error report shows.
    void onClicked(const QString& control, const QString& procedure,
                   const std::function<void()>& event);
    void onTextEdited(const QString& control, const QString& procedure,
                      const std::function<void()>& event);
    void onActivated(const QString& control, const QString& procedure,
                     const std::function<void()>& event);
    // Enter pressed in a line edit or an editable combo box.
    void onReturnPressed(const QString& control, const QString& procedure,
                         const std::function<void()>& event);
    // The focus left the control for another control (not for the control's own popup
    // list, nor because another window became active).
    void onFocusLost(const QString& control, const QString& procedure,
                     const std::function<void()>& event);
    void onRowClicked(const QString& control, const QString& procedure,
                      const std::function<void()>& event);
    // A date picker's date changed by the user (not by the screen).
    void onDateChanged(const QString& control, const QString& procedure,
                       const std::function<void()>& event);
    // A row chosen in a list: clicked, or reached by moving the selection with the keyboard
    // (arrows, Home, End, Page Up/Down). A click that changes the selection runs the event
    // once; a click on the row already selected runs it again.
    void onRowChosen(const QString& control, const QString& procedure,
                     const std::function<void()>& event);
    // A list's column header clicked; the event receives the column's index.
    void onHeaderClicked(const QString& control, const QString& procedure,
                         const std::function<void(int)>& event);

    QWidget* control(const QString& name) const;

  private:
    QWidget* window_;
    Form& form_;
    ErrorReport& report_;
    QString moduleLabel_;
    std::function<void()> programEnded_;
    std::map<QString, int> pushedRevision_;
    std::map<QString, QStringList> pushedItems_;  // each combo box's entries as last pushed
    int depth_ = 0;
};

}  // namespace velorina
