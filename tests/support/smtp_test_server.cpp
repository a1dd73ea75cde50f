/*
 * Starts the Python SMTP test script as a child process, passing it a temporary folder, the login
 * and per-recipient fault flags. It learns the port from the first line the script prints, and
 * later reads the messages the script saved as JSON files in that folder. The destructor closes
 * the script's standard input, waits up to five seconds, then kills it.
 */
#include "support/smtp_test_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>

namespace velorina::testing {

SmtpTestServer::SmtpTestServer(const Options& options) {
    QStringList arguments{QStringLiteral(VELORINA_SMTP_TEST_SERVER),
                          folder_.path(),
                          QStringLiteral("--user"),
                          options.user,
                          QStringLiteral("--password"),
                          options.password};
    // Each address gets its own flag pair, so two refused addresses give "--refuse a --refuse b".
    for (const QString& address : options.refuse) {
        arguments << QStringLiteral("--refuse") << address;
    }
    for (const QString& address : options.closeOn) {
        arguments << QStringLiteral("--close-on") << address;
    }
    // Debian's interpreter, where python3-aiosmtpd is installed.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    // Polls every 200 ms, for up to 30 s, until a whole line has arrived or the process has
    // exited.
    const QDeadlineTimer deadline(30000);
    QByteArray output;
    while (!deadline.hasExpired() && !output.contains('\n') &&
           process_.state() != QProcess::NotRunning) {
        process_.waitForReadyRead(200);
        output += process_.readAllStandardOutput();
    }
    // Success requires the output to start with "PORTA " followed by the port. Otherwise port_
    // stays 0, so started() is false, and failure_ keeps stdout plus stderr for the test to
    // report.
    if (output.startsWith("PORTA ")) {
        port_ = output.mid(6).trimmed().toInt();
    } else {
        failure_ = QString::fromUtf8(output + process_.readAllStandardError());
    }
}

SmtpTestServer::~SmtpTestServer() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

QString SmtpTestServer::authorityFile() const {
    return folder_.filePath(QStringLiteral("ca.pem"));
}

std::vector<QJsonObject> SmtpTestServer::messages() const {
    QStringList names =
        QDir(folder_.path()).entryList({QStringLiteral("mensagem-*.json")}, QDir::Files);
    // Sorts numerically on the part between the first '-' and the '.', so mensagem-10.json comes
    // after mensagem-9.json.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section(u'-', 1).section(u'.', 0, 0).toInt() <
               b.section(u'-', 1).section(u'.', 0, 0).toInt();
    });
    std::vector<QJsonObject> messages;
    for (const QString& name : names) {
        QFile file(folder_.filePath(name));
        // Files that cannot be opened are skipped; text that is not valid JSON yields an empty
        // object.
        if (file.open(QIODevice::ReadOnly)) {
            messages.push_back(QJsonDocument::fromJson(file.readAll()).object());
        }
    }
    return messages;
}

}  // namespace velorina::testing
