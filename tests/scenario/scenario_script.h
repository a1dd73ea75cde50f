#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velorina::testing {

// One step of a scenario file: its words (quoted strings already unquoted) and its line.
struct ScenarioStep {
    int line = 0;
    QStringList words;
    QString file = {};  // the file it is written in, when another file included it
};

// Reads a scenario text: '#' starts a comment line; words are separated by blanks; a word
// in double quotes may hold blanks and the escapes \" \\ \n \r \t \xHH (the character of
// that code: \x00 is NUL). {today} becomes today's
// date as dd/mm/yyyy and {year} the current year. Returns false with error on a bad line.
bool parseScenario(const QString& text, std::vector<ScenarioStep>& steps, QString& error);

}  // namespace velorina::testing
