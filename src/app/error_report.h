#pragma once

#include "data/prompt.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>

namespace velorina {

class DataStore;

// The one standard report of an error: where it happened and what it was, in a box
// titled with the error title. The program is not ended; the failing procedure is left.
class ErrorReport {
  public:
    using Clock = std::function<QDateTime()>;

    ErrorReport(DataStore& store, Prompt& prompt, Clock clock = &QDateTime::currentDateTime);

    // style 16 is the critical icon with an OK button; show false only reads the church.
    // The unit of work still open when it is called is dropped, not committed.
    void MostraErro(const QString& moduleLabel, const QString& procedure, qint32 number,
                    const QString& description, qint16 line = 0, qint16 style = 16,
                    bool show = true);
    // Closes the database objects and shows text with the error title.
    MessageAnswer Mensagem(const QString& text, qint16 style);
    void MouseOff();

    // Reports an error that ended an event, with the number and description of a DbError;
    // an engine condition the user can act on (see engine_condition.h) is told in plain
    // words instead, with the message title.
    void reportFailure(const QString& moduleLabel, const QString& procedure,
                       const std::exception& error);

    // The report's text, line by line.
    static QString reportText(const QString& churchName, const QDateTime& now,
                              const QString& moduleLabel, const QString& procedure, qint32 number,
                              const QString& description, qint16 line);

  private:
    QString readChurchName();
    void tellCondition(const QString& text);

    DataStore& store_;
    Prompt& prompt_;
    Clock clock_;
    bool reporting_ = false;
};

// Runs one event of a screen; whatever it throws ends in the error report with the
// screen's label and the event's procedure name. ProgramEndRequested passes through.
// Returns false when the event failed.
bool runEvent(ErrorReport& report, const QString& moduleLabel, const QString& procedure,
              const std::function<void()>& event);

}  // namespace velorina
