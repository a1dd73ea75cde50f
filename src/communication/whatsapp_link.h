#pragma once

#include <QString>
#include <QUrl>

namespace velorina {

// The number WhatsApp knows a Brazilian mobile by: 55, the area code and the nine digits
// ("(81) 98765-4321" gives 5581987654321). Empty when the text holds no mobile with its
// area code (a landline, a number without area code, anything else).
QString whatsAppNumber(const QString& phone);

// The official click-to-chat address that opens a chat with the number and the text typed
// in: https://wa.me/<number>?text=<the text, UTF-8, percent-encoded>. Empty when the phone
// is no mobile.
QUrl whatsAppChatUrl(const QString& phone, const QString& text);

}  // namespace velorina
