/*
 * Gives station programs one output line per event and a way to type into screens;
 * MessageWatch::look reads the prompt's messages from where the last look stopped, echoes each and
 * sorts it.
 */
#include "station_kit.h"

#include "app/form.h"
#include "data/engine_condition.h"
#include "support/scripted_prompt.h"

#include <cstdio>

namespace velorina {

void printStationLine(const QString& line) {
    QString text = line;
    // Replacing "\r\n" first turns it into one "\\n" instead of leaving a stray "\r", so each
    // message stays on one line the test can split.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void typeInto(Form& form, const QString& field, const QString& text) {
    ControlState& control = form[field];
    control.text = text;
    if (!control.items.isEmpty()) {
        // A text that is not among the items gives index -1, so no entry is chosen.
        control.currentIndex = static_cast<int>(control.items.indexOf(text));
    }
}

MessageWatch::Seen MessageWatch::look() {
    Seen found;
    // seen_ is kept across looks, so each message is printed and sorted exactly once.
    for (; seen_ < prompt_.all().size(); ++seen_) {
        const QString& text = prompt_.all()[seen_].text;
        printStationLine(QStringLiteral("MESSAGE ") + text);
        if (text.contains(QStringLiteral("com sucesso"))) {
            found.success = true;
        } else if (text == inUse_) {
            found.inUse = true;
        } else if (text == changedElsewhereMessage()) {
            found.changedElsewhere = true;
        } else {
            found.other = true;
        }
    }
    return found;
}

}  // namespace velorina
