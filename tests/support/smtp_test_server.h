#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace velorina::testing {

// The tests' own SMTP server (smtp_test_server.py) on 127.0.0.1, with STARTTLS under an
// authority made for this run and a login required. Stopped when this ends.
class SmtpTestServer {
  public:
    struct Options {
        QString user = QStringLiteral("igreja");
        QString password = QStringLiteral("senha-certa");
        QStringList refuse;   // recipients refused at RCPT
        QStringList closeOn;  // recipients whose message makes the server hang up
    };
    explicit SmtpTestServer(const Options& options);
    ~SmtpTestServer();

    bool started() const { return port_ > 0; }
    QString startFailure() const { return failure_; }
    int port() const { return port_; }
    // The authority's certificate, for the client to trust.
    QString authorityFile() const;
    // Every message taken, in order: "de", "para" (an array), "tls" and "dados".
    std::vector<QJsonObject> messages() const;

  private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
    QString failure_;
};

}  // namespace velorina::testing
