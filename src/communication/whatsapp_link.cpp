#include "communication/whatsapp_link.h"

namespace velorina {

QString whatsAppNumber(const QString& phone) {
    QString digits;
    for (const QChar c : phone) {
        if (c.isDigit()) {
            digits += c;
        }
    }
    // A number typed with the country code, or with the long-distance 0 in front.
    if (digits.size() == 13 && digits.startsWith(u"55")) {
        digits.remove(0, 2);
    } else if (digits.size() == 12 && digits.startsWith(u'0')) {
        digits.remove(0, 1);
    }
    // Area codes run from 11 to 99; a mobile has nine digits and begins with 9.
    if (digits.size() != 11 || digits.at(0) == u'0' || digits.at(1) == u'0' ||
        digits.at(2) != u'9') {
        return {};
    }
    return QStringLiteral("55") + digits;
}

QUrl whatsAppChatUrl(const QString& phone, const QString& text) {
    const QString number = whatsAppNumber(phone);
    if (number.isEmpty()) {
        return {};
    }
    // Every byte but the unreserved ones is escaped, so that "&", "#", "+" and line breaks
    // in the text reach the chat as they were written.
    const QByteArray encoded = QUrl::toPercentEncoding(text);
    return QUrl(QStringLiteral("https://wa.me/") + number + QStringLiteral("?text=") +
                    QString::fromLatin1(encoded),
                QUrl::StrictMode);
}

}  // namespace velorina
