#pragma once

#include <QString>

namespace velorina {

class Form;

namespace testing {
class ScriptedPrompt;
}

// What the station programs of the several-stations tests share: how they print what
// happened and how they type into a screen.

// Prints one line to the standard output at once, its line ends written as "\n".
void printStationLine(const QString& line);

// Puts a text in a field; in a list, the entry of that text is chosen as a click would.
void typeInto(Form& form, const QString& field, const QString& text);

// The messages a station's screens showed since the last look, printed as
// "MESSAGE <text>" and sorted: a success, the file in use, a record another station
// changed first, or anything else (which a secretary would not expect).
class MessageWatch {
  public:
    struct Seen {
        bool success = false;
        bool inUse = false;
        bool changedElsewhere = false;
        bool other = false;
    };

    MessageWatch(const testing::ScriptedPrompt& prompt, QString inUseMessage)
        : prompt_(prompt), inUse_(std::move(inUseMessage)) {}

    Seen look();

  private:
    const testing::ScriptedPrompt& prompt_;
    QString inUse_;
    size_t seen_ = 0;
};

}  // namespace velorina
