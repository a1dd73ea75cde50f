#pragma once

#include "minutes/minute_body.h"

#include <QDate>
#include <QString>

#include <vector>

namespace velorina {

// One who was present at a meeting: a member of the roll by his code, or a pastor (code 0)
// by name only.
struct MinutePresence {
    QString name;
    qint64 member = 0;

    bool operator==(const MinutePresence&) const = default;
};

// One minute of the book (TBAtas), with who was present (TBAtaPresencas).
struct Minute {
    inline static const QString kOrdinary = QStringLiteral("ORDINÁRIA");
    inline static const QString kExtraordinary = QStringLiteral("EXTRAORDINÁRIA");
    inline static const QString kDraft = QStringLiteral("RASCUNHO");
    inline static const QString kApproved = QStringLiteral("APROVADA");

    qint64 code = 0;  // 0 until stored
    MinuteBody body = MinuteBody::Council;
    int number = 0;
    QDate date;
    QString kind = kOrdinary;
    QString place;
    QString president;
    QString secretary;
    // The council and the board: their members present, ticked by name.
    std::vector<MinutePresence> presence;
    // The assembly: the communicant members present, beside those on the roll that day.
    int assemblyPresent = 0;
    int communicantRoll = 0;
    QString text;  // plain text; paragraphs are separated by line breaks
    QString status = kDraft;
    QString approvedBy;  // the number of the minute that approved it
    QString corrects;    // the number of an approved minute this one corrects

    bool approved() const { return status == kApproved; }
};

// "Ata nº 12 do Conselho, de 05/03/2024": how messages and the book name a minute.
QString minuteTitle(const Minute& minute);

// The next number of a body's book: one after the highest in use, 1 for an empty book.
int nextMinuteNumber(const std::vector<int>& numbersInUse);

// Why a stored minute cannot take an edit, or empty when it can: an approved minute is not
// edited (a correction is a new minute that refers to it).
QString editRefusal(const Minute& stored);

// A minute number as a movement, an election or a board records it: the typed text stays as
// it was typed; it names a recorded minute when its body's book holds that number.
struct MinuteReference {
    QString typed;
    bool recorded = false;
};
// The number a typed reference stands for; 0 when the text is not a whole number.
int referencedNumber(const QString& typed);
// How a reference shows beside what cites it: "190", or "190 (não registrada)" when no
// minute of the book bears it; an empty reference shows empty.
QString referenceLabel(const MinuteReference& reference);

}  // namespace velorina

namespace velorina {

// text with every whole-word occurrence of name (in any letter case, its blanks matching any
// run of blanks) replaced: another name that merely holds it ("JOANA" for "ANA") stays.
QString replaceName(const QString& text, const QString& name, const QString& replacement);

}  // namespace velorina
