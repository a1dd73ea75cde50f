#pragma once

#include "communication/message_consent.h"

#include <QDate>
#include <QString>

#include <vector>

namespace velorina {

class DataStore;

// The lists a message can go to.
enum class AudienceKind {
    BirthdaysToday,
    BirthdaysWeek,   // today and the six days after it
    BirthdaysMonth,  // the month of today
    WeddingsMonth,   // wedding anniversaries in the month of today
    Congregation,    // AudienceChoice::name
    Society,         // AudienceChoice::name
    SchoolClass,     // AudienceChoice::code: the class's current students
    Council,         // the active presbyters
    Board,           // the active deacons
    AllActive,
    HandPicked,  // AudienceChoice::members, whatever their standing
};

struct AudienceChoice {
    AudienceChoice(AudienceKind kind = AudienceKind::AllActive, QString name = {}, qint64 code = 0,
                   std::vector<qint64> members = {})
        : kind(kind), name(std::move(name)), code(code), members(std::move(members)) {}
    AudienceKind kind;
    QString name;
    qint64 code;
    std::vector<qint64> members;
};

// The title of each list, as the screen offers it ("Aniversariantes da semana").
QString audienceTitle(AudienceKind kind);
const std::vector<AudienceKind>& audienceKinds();

// Why a member cannot be reached through a channel.
enum class Reach { Yes, NoAddress, NoConsent };

struct Recipient {
    qint64 code = 0;
    QString name;
    QString email;
    QString mobile;  // as stored
    QDate birth;
    QDate wedding;
    QString street, district, city;
    MessageConsent consent;
    Reach byEmail = Reach::NoAddress;
    Reach byWhatsApp = Reach::NoAddress;
};

// Whether an address looks like one a message can go to: one "@", a dot in the domain, no
// blanks or angle brackets.
bool isUsableEmail(const QString& address);

// The members of the list, by name (the birthday and anniversary lists by the day, then the
// name), each with how they can be reached. Members other than hand-picked ones are taken
// from the active roll only. One unit of work.
std::vector<Recipient> readAudience(DataStore& store, const AudienceChoice& choice,
                                    const QDate& today);

// What the list shows for a member: "E-mail", "WhatsApp", "E-mail e WhatsApp", or
// "Nenhum" with why ("sem e-mail, sem consentimento para WhatsApp").
QString reachText(const Recipient& recipient);

// How many of the list can be reached by each channel, and how many are left out for want
// of consent.
struct AudienceCounts {
    int total = 0;
    int byEmail = 0;
    int byWhatsApp = 0;
    int withoutConsent = 0;  // no consent for any channel
};
AudienceCounts countAudience(const std::vector<Recipient>& recipients);

// The age the member turns on the next birthday on or after today (0 when unknown).
int ageOnNextBirthday(const QDate& birth, const QDate& today);

}  // namespace velorina
