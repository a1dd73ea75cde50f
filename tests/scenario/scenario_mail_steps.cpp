// Scenario steps about e-mail: the tests' own SMTP server on 127.0.0.1, with STARTTLS
// under an authority made for the run, and what it received.
//
//   smtpserver                     starts it (login "igreja", password "senha-certa");
//                                  {kept:smtpport} and {kept:smtpca} in later steps stand
//                                  for its port and its authority's certificate file
//   expect textholds NAME "TEXT"...  the text area (or field) NAME holds each text given
//   expect mails N ["ADDRESS"...]  it received N messages, each to the address given in
//                                  that order (and to no one else)
#include "scenario_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velorina::testing {

void ScenarioRunner::addMailSteps() {
    handlers_[QStringLiteral("smtpserver")] = [this](const QStringList&) {
        smtp_ = std::make_unique<SmtpTestServer>(SmtpTestServer::Options{});
        if (!smtp_->started()) {
            fail(QStringLiteral("the SMTP server did not start: ") + smtp_->startFailure());
        }
        kept_[QStringLiteral("smtpport")] = QString::number(smtp_->port());
        kept_[QStringLiteral("smtpca")] = smtp_->authorityFile();
    };
    expectations_[QStringLiteral("textholds")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("expect textholds NAME \"TEXT\"..."));
        QWidget* widget = find(args.at(0));
        QString text;
        if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
            text = area->toPlainText();
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            text = line->text();
        } else {
            fail(args.at(0) + QStringLiteral(" holds no text"));
        }
        for (qsizetype i = 1; i < args.size(); ++i) {
            if (!text.contains(args.at(i))) {
                fail(QStringLiteral("%1 does not hold \"%2\"; it holds \"%3\"")
                         .arg(args.at(0), args.at(i), text));
            }
        }
    };
    expectations_[QStringLiteral("mails")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("expect mails N [\"ADDRESS\"...]"));
        if (!smtp_) {
            fail(QStringLiteral("no smtpserver was started"));
        }
        const std::vector<QJsonObject> mails = smtp_->messages();
        if (std::ssize(mails) != args.at(0).toInt()) {
            fail(QStringLiteral("expected %1 mails, the server received %2")
                     .arg(args.at(0))
                     .arg(mails.size()));
        }
        for (qsizetype i = 1; i < args.size() && i - 1 < std::ssize(mails); ++i) {
            const QJsonArray to = mails.at(i - 1).value(QStringLiteral("para")).toArray();
            if (to != QJsonArray{args.at(i)}) {
                fail(QStringLiteral("mail %1 went to %2, expected only %3")
                         .arg(i)
                         .arg(QString::fromUtf8(QJsonDocument(to).toJson(QJsonDocument::Compact)),
                              args.at(i)));
            }
        }
    };
}

}  // namespace velorina::testing
