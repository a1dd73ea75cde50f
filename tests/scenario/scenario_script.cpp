/*
 * Turns scenario text into a list of steps. parseScenario walks the lines, skips blank and '#'
 * lines, and hands each trimmed line to splitLine. splitLine breaks the line into words, unquotes
 * double-quoted words and decodes their escapes, then runs each word through substitute to expand
 * date placeholders. The first bad line stops the parse, and its number is put in front of the
 * error.
 */
#include "scenario_script.h"

#include <QDate>
#include <QRegularExpression>

namespace velorina::testing {
namespace {

// The date is read once per word, so every placeholder in one word uses the same day. For example,
// on 1 March 2026, "{today+3}" becomes "04/03/2026".
QString substitute(QString word) {
    const QDate today = QDate::currentDate();
    word.replace(QStringLiteral("{today}"), today.toString(QStringLiteral("dd/MM/yyyy")));
    word.replace(QStringLiteral("{year}"), QString::number(today.year()));
    word.replace(QStringLiteral("{isotoday}"), today.toString(QStringLiteral("yyyy-MM-dd")));
    // {today+N}: the day N days from today.
    static const QRegularExpression later(QStringLiteral("\\{today\\+(\\d+)\\}"));
    // Each pass replaces the first match and then searches the whole word again. The inserted date
    // holds no braces, so the loop ends once every {today+N} is gone.
    for (QRegularExpressionMatch match = later.match(word); match.hasMatch();
         match = later.match(word)) {
        word.replace(match.capturedStart(), match.capturedLength(),
                     today.addDays(match.captured(1).toInt()).toString(u"dd/MM/yyyy"));
    }
    return word;
}

// A quoted word ends at its closing quote, even with no blank after it: "a"b gives the two words a
// and b. A quote inside an unquoted word is kept as it stands. "" gives an empty word.
bool splitLine(const QString& line, QStringList& words, QString& error) {
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (line.at(i) == u'"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const QChar c = line.at(i++);
                if (c == u'"') {
                    closed = true;
                    break;
                }
                // A backslash that is the last character of the line is kept as a plain character;
                // the quote is then still open, so the line fails as unterminated.
                if (c == u'\\' && i < line.size()) {
                    const QChar escaped = line.at(i++);
                    switch (escaped.unicode()) {
                        case u'n':
                            word += u'\n';
                            break;
                        case u'r':
                            word += u'\r';
                            break;
                        case u't':
                            word += u'\t';
                            break;
                        case u'x': {
                            // \xHH: the character of that code (\x00 is NUL).
                            bool isHex = false;
                            // mid may return a single character, and toUShort would accept that
                            // alone as hex. The length check is what rejects a lone digit at the
                            // line's end, such as \x4.
                            const ushort code = line.mid(i, 2).toUShort(&isHex, 16);
                            if (i + 2 > line.size() || !isHex) {
                                error = QStringLiteral("\\x takes two hexadecimal digits");
                                return false;
                            }
                            word += QChar(code);
                            i += 2;
                            break;
                        }
                        default:
                            word += escaped;
                    }
                    continue;
                }
                word += c;
            }
            if (!closed) {
                error = QStringLiteral("unterminated quoted string");
                return false;
            }
        } else {
            while (i < line.size() && !line.at(i).isSpace()) {
                word += line.at(i++);
            }
        }
        // Quoted words are substituted too, so quoting does not keep a placeholder literal.
        words << substitute(word);
    }
    return true;
}

}  // namespace

bool parseScenario(const QString& text, std::vector<ScenarioStep>& steps, QString& error) {
    const QStringList lines = text.split(u'\n');
    // number counts every line, comments and blank lines included, so step.line is the line's
    // number in the file.
    for (int number = 1; number <= lines.size(); ++number) {
        QString line = lines.at(number - 1);
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
            continue;
        }
        ScenarioStep step;
        step.line = number;
        if (!splitLine(trimmed, step.words, error)) {
            // For example, a bad quote on the seventh line reports "7: unterminated quoted
            // string".
            error = QStringLiteral("%1: %2").arg(number).arg(error);
            return false;
        }
        // Steps parsed before a failing line stay in the caller's vector.
        steps.push_back(step);
    }
    return true;
}

}  // namespace velorina::testing
