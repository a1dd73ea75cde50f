#pragma once

#include "communication/audience.h"

#include <QDate>
#include <QString>

#include <vector>

namespace velorina {

class DataStore;

// A stored text for messages: its name, the e-mail subject and the body, both with fields
// in braces that each member's values fill in:
//   {membro} the member's name, {primeiro_nome} the first name (as a person writes it),
//   {idade} the age on the next birthday, {aniversario} the day and month of the
//   birthday, {anos_casamento} the years of marriage on the next anniversary, {igreja} the
//   church's name, {data} today's date.
// Kept in TBTextos like the letters, under "MENSAGEM: " and its name; the first line holds
// the subject.
struct MessageWording {
    QString name;
    QString subject;
    QString body;
};

// The wordings that come with the program: the birthday greeting and a notice.
inline const QString kBirthdayWording = QStringLiteral("ANIVERSÁRIO");
inline const QString kNoticeWording = QStringLiteral("AVISO");
const std::vector<MessageWording>& defaultWordings();

// Every wording: the stored ones, and the defaults not yet changed, by name.
std::vector<MessageWording> readWordings(DataStore& store);
// Keeps a wording (replacing the one of the same name), in one write unit.
void saveWording(DataStore& store, const MessageWording& wording);

// What fills the fields for one member.
struct WordingValues {
    QString churchName;
    QDate today;
};

// The text with every known field filled for the member; unknown fields stay as written.
QString fillWording(const QString& text, const Recipient& member, const WordingValues& values);

// The first name of a member, in the letter case a person writes it ("MARIA JOSÉ" -> "Maria").
QString firstName(const QString& name);
// A name written with capitals only at the start of each word, small words in lower case
// ("JOÃO DA SILVA" -> "João da Silva").
QString nameAsWritten(const QString& name);

// How every e-mail ends: who sent it and how to ask to stop.
QString optOutFooter(const QString& churchName, const QString& replyAddress);

}  // namespace velorina
