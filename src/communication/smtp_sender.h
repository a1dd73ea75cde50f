#pragma once

#include "communication/smtp_settings.h"

#include <QByteArray>
#include <QString>

namespace velorina {

// How one exchange with the e-mail server ended.
enum class SendFailure {
    None,
    RecipientRefused,    // the server would not take this address
    LoginRefused,        // wrong user or password
    ConnectionLost,      // the server closed or stopped answering during the exchange
    CannotConnect,       // no server there, or it did not answer
    CertificateRefused,  // the server's certificate could not be checked
    NoSecureConnection,  // the server offers no STARTTLS
    Other,
};

struct SendResult {
    SendFailure failure = SendFailure::None;
    QString text;  // what went wrong, in plain words; empty when the message went
    bool ok() const { return failure == SendFailure::None; }
    // Whether the failure is the account's or the server's, so that every other message
    // would fail the same way.
    bool stopsTheRest() const;
};

// The SMTP client, through libcurl: STARTTLS or TLS required, the server's certificate and
// name always checked (against the system's authorities or the church's own), the login
// with the account's user and password, and one message to one recipient per call. The
// connection is kept between messages while the server keeps it. Nothing of the exchange
// is logged.
class SmtpSender {
  public:
    explicit SmtpSender(const SmtpSettings& settings);
    ~SmtpSender();
    SmtpSender(const SmtpSender&) = delete;
    SmtpSender& operator=(const SmtpSender&) = delete;

    SendResult send(const QString& recipient, const QByteArray& message);
    // Connects, logs in and says NOOP, for the "Testar" button.
    SendResult test();

    // Why the settings cannot be used (no server, a server name that is no host name);
    // empty when they can.
    static QString settingsProblem(const SmtpSettings& settings);

  private:
    SendResult perform(const QString& recipient);

    const SmtpSettings& settings_;
    void* curl_ = nullptr;
    QByteArray pending_;  // the message being sent
    qsizetype sentBytes_ = 0;
    static std::size_t readMessage(char* buffer, std::size_t size, std::size_t count, void* sender);
};

}  // namespace velorina
