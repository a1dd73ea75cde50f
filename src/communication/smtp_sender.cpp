/*
 * Sends one ready-made message per call over SMTP with libcurl, or checks the account with NOOP.
 * settingsProblem validates the settings first. perform then resets the one easy handle the object
 * owns and sets the URL, TLS, certificate checks, login and recipient. It runs the exchange and
 * maps libcurl's code and the server's reply to a SendFailure with a text for the user. send
 * stores the message in pending_, and readMessage feeds it to libcurl in chunks, advancing
 * sentBytes_.
 */
#include "communication/smtp_sender.h"

#include "communication/audience.h"

#include <QRegularExpression>

#include <curl/curl.h>

#include <cstring>

namespace velorina {
namespace {

CURL* handle(void* curl) {
    return static_cast<CURL*>(curl);
}

// A host name or an address, with nothing that could change the URL it goes into.
bool isHostName(const QString& server) {
    // Accepts dotted labels of letters, digits and inner hyphens, such as smtp.exemplo.com.br, or
    // a bracketed address such as [::1]. A colon, slash, at sign or blank outside brackets fails
    // the match, so the value cannot add a port, path or user to the URL. The pattern is compiled
    // once, being static.
    static const QRegularExpression host(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-9-]*"
                       "[A-Za-z0-9])?)*$|^\\[[0-9A-Fa-f:.]+\\]$"));
    return host.match(server).hasMatch();
}

// The password as libcurl takes it (ended by a zero byte), in guarded memory.
SecretBytes terminated(const SecretBytes& password) {
    // One byte more than the password, for the ending zero. memcpy is skipped for an empty
    // password, so the data of an empty SecretBytes is never read.
    SecretBytes copy(password.size() + 1);
    if (!password.empty()) {
        std::memcpy(copy.data(), password.data(), password.size());
    }
    return copy;
}

}  // namespace

// Failures of the account, the connection or TLS end a whole run. A refused recipient, a dropped
// connection or Other affects only that message.
bool SendResult::stopsTheRest() const {
    return failure == SendFailure::LoginRefused || failure == SendFailure::CannotConnect ||
           failure == SendFailure::CertificateRefused || failure == SendFailure::NoSecureConnection;
}

QString SmtpSender::settingsProblem(const SmtpSettings& settings) {
    if (settings.server.trimmed().isEmpty()) {
        return QStringLiteral("Informe o servidor de e-mail da igreja.");
    }
    // The server is trimmed here and again in perform, so blanks around a valid name pass this
    // check and never reach the URL.
    if (!isHostName(settings.server.trimmed())) {
        return QStringLiteral("O servidor de e-mail deve ser um nome como smtp.exemplo.com.br.");
    }
    if (settings.port < 1 || settings.port > 65535) {
        return QStringLiteral("A porta do servidor de e-mail deve ser um número de 1 a 65535.");
    }
    if (!isUsableEmail(settings.senderAddress)) {
        return QStringLiteral("Informe o e-mail da igreja, que envia as mensagens.");
    }
    return {};
}

SmtpSender::SmtpSender(const SmtpSettings& settings) : settings_(settings) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // curl_ is left null when curl_easy_init fails; perform checks for that before any use.
    curl_ = curl_easy_init();
}

SmtpSender::~SmtpSender() {
    curl_easy_cleanup(handle(curl_));
}

std::size_t SmtpSender::readMessage(char* buffer, std::size_t size, std::size_t count,
                                    void* sender) {
    // libcurl calls this while uploading the DATA, and sender is this object, given as
    // CURLOPT_READDATA. Each call copies at most size*count bytes, starting where the last call
    // stopped; returning 0 once pending_ is used up ends the message. Example: 70000 bytes with a
    // 65536-byte buffer go as 65536, then 4464, then 0.
    auto* self = static_cast<SmtpSender*>(sender);
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype left = self->pending_.size() - self->sentBytes_;
    const qsizetype chunk = std::min(room, left);
    std::memcpy(buffer, self->pending_.constData() + self->sentBytes_, chunk);
    self->sentBytes_ += chunk;
    return static_cast<std::size_t>(chunk);
}

SendResult SmtpSender::send(const QString& recipient, const QByteArray& message) {
    // Both must be set before perform, because readMessage reads them during curl_easy_perform.
    pending_ = message;
    sentBytes_ = 0;
    return perform(recipient);
}

SendResult SmtpSender::test() {
    // An empty recipient makes perform send NOOP with no body instead of a message.
    return perform(QString());
}

SendResult SmtpSender::perform(const QString& recipient) {
    // settings_ is a reference, so the settings are checked as they stand at each call, not only
    // once at construction.
    if (const QString problem = settingsProblem(settings_); !problem.isEmpty()) {
        return {SendFailure::Other, problem};
    }
    if (!curl_) {
        return {SendFailure::Other, QStringLiteral("O envio de e-mail não pôde começar.")};
    }
    CURL* curl = handle(curl_);
    const bool tls = settings_.security == SmtpSecurity::Tls;
    const QByteArray url = (tls ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
                           settings_.server.trimmed().toLatin1() + ':' +
                           QByteArray::number(settings_.port);
    const QByteArray user = settings_.user.trimmed().toUtf8();
    // libcurl copies the string options it is given, so these locals need to last only through the
    // setopt calls. The error buffer, by contrast, is written during perform.
    const SecretBytes password = terminated(settings_.password);
    const QByteArray from = '<' + settings_.senderAddress.trimmed().toUtf8() + '>';
    const QByteArray to = '<' + recipient.trimmed().toUtf8() + '>';
    const QByteArray authority = settings_.authorityFile.trimmed().toLocal8Bit();
    char error[CURL_ERROR_SIZE] = {};

    // The reset clears every option left by the previous exchange but keeps the handle's open
    // connection, which is what lets the connection be reused between messages.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // With VERIFYHOST 2, the certificate must match the server name. With VERIFYPEER, its chain
    // must lead to an authority: the system's, or the one in authorityFile.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!authority.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, authority.constData());
    }
    // With no user, no login is attempted and the password is never handed to libcurl.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.chars());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    // Stops libcurl from using signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_slist* recipients = nullptr;
    if (recipient.isEmpty()) {
        // For the test, NOOP with NOBODY still runs the connection, TLS and login, but sends no
        // MAIL FROM or DATA.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        recipients = curl_slist_append(recipients, to.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &SmtpSender::readMessage);
        curl_easy_setopt(curl, CURLOPT_READDATA, this);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    }
    const CURLcode code = curl_easy_perform(curl);
    long reply = 0;
    // The last SMTP reply code is read before cleanup; it stays 0 when no reply came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(recipients);
    // Nothing set for this exchange outlives it in the handle.
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // Only pending_ is cleared; send sets sentBytes_ back to 0 before the next message.
    pending_.clear();

    const QString server = settings_.server.trimmed();
    switch (code) {
        case CURLE_OK:
            return {};
        case CURLE_LOGIN_DENIED:
            return {SendFailure::LoginRefused,
                    QStringLiteral("O servidor de e-mail recusou o usuário ou a senha da conta.")};
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return {
                SendFailure::CannotConnect,
                QStringLiteral("Não foi possível falar com o servidor de e-mail %1 na porta %2.")
                    .arg(server)
                    .arg(settings_.port)};
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
            return {
                SendFailure::CertificateRefused,
                QStringLiteral("Não foi possível confirmar a identidade do servidor de e-mail %1 "
                               "(o certificado dele não foi reconhecido). Nada foi enviado.")
                    .arg(server)};
        case CURLE_USE_SSL_FAILED:
            return {SendFailure::NoSecureConnection,
                    QStringLiteral("O servidor de e-mail %1 não oferece conexão segura (STARTTLS). "
                                   "Nada foi enviado.")
                        .arg(server)};
        default:
            break;
    }
    // A refused recipient has no CURLcode of its own, so it is found here after the switch:
    // libcurl's error text beginning "RCPT failed", or a reply from 550 to 553. Example: a 550
    // reply together with CURLE_SEND_ERROR becomes RecipientRefused, not ConnectionLost.
    if (QByteArray(error).startsWith("RCPT failed") || (reply >= 550 && reply <= 553)) {
        return {SendFailure::RecipientRefused,
                QStringLiteral("O servidor de e-mail recusou o endereço %1.").arg(recipient)};
    }
    // These codes mean the exchange began and then broke off; they are reached only when the
    // recipient was not refused.
    if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ||
        code == CURLE_OPERATION_TIMEDOUT || code == CURLE_WEIRD_SERVER_REPLY) {
        return {SendFailure::ConnectionLost,
                QStringLiteral("A conexão com o servidor de e-mail caiu durante o envio; a "
                               "mensagem não foi entregue.")};
    }
    // Any other outcome reports the server's reply code, which is 0 when none was received.
    return {
        SendFailure::Other,
        QStringLiteral("O servidor de e-mail não aceitou a mensagem (resposta %1).").arg(reply)};
}

}  // namespace velorina
