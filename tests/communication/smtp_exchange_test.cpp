// A real SMTP exchange with the tests' own server over STARTTLS: one message per member,
// with that member alone as recipient, UTF-8 subject and body, and each kind of failure
// told for the member it happened to, the send log saying the same.
#include "communication/email_campaign.h"
#include "communication/send_log.h"

#include "data/connection.h"
#include "data/data_store.h"
#include "support/scripted_prompt.h"
#include "support/smtp_test_server.h"
#include "support/temporary_program_folder.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::SmtpTestServer;
using testing::TemporaryProgramFolder;

// A header of a received message, its folded lines joined.
QByteArray header(const QByteArray& message, const QByteArray& name) {
    // CRLF followed by a blank is replaced with one blank before splitting, so a folded header
    // such as a long Subject reads as one line.
    const QByteArray head = message.left(message.indexOf("\r\n\r\n")).replace("\r\n ", " ");
    // Returns the first header of that name, its trailing CR removed by trimmed(), or an empty
    // array when none is found, which the Cc and Bcc checks rely on.
    for (const QByteArray& line : head.split('\n')) {
        if (line.startsWith(name + ": ")) {
            return line.mid(name.size() + 2).trimmed();
        }
    }
    return {};
}

// The text of a header as a mail reader shows it: encoded words decoded, the blanks
// between two of them dropped (RFC 2047), the others kept.
QString decodedWords(const QByteArray& value) {
    QByteArray bytes;
    bool lastEncoded = false;
    for (const QByteArray& word : value.split(' ')) {
        // Only B-encoded UTF-8 words are decoded; every other word is kept as it stands.
        const bool encoded = word.startsWith("=?UTF-8?B?");
        // A blank goes back between two words unless both are encoded: "=?..?= =?..?= <a@b>" gives
        // the two decoded texts run together, then " <a@b>".
        if (!bytes.isEmpty() && !(encoded && lastEncoded)) {
            bytes += ' ';
        }
        // The 10-byte prefix and 2-byte "?=" suffix are stripped before base64 decoding.
        bytes += encoded ? QByteArray::fromBase64(word.mid(10, word.size() - 12)) : word;
        lastEncoded = encoded;
    }
    return QString::fromUtf8(bytes);
}

// Takes the body after the first blank line, undoes quoted-printable (soft breaks dropped, "=XX"
// turned into bytes) and turns CRLF into LF so it compares with plain strings.
QString decodedBody(const QByteArray& message) {
    const QByteArray body = message.mid(message.indexOf("\r\n\r\n") + 4);
    QByteArray out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) == '=' && body.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (body.at(i) == '=') {
            out += static_cast<char>(body.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += body.at(i);
        }
    }
    return QString::fromUtf8(out).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class SmtpExchange : public ::testing::Test {
  protected:
    // Three active members all born on 14/12, each with e-mail consent, the third with an empty
    // consent date; the birthdays-today audience for 14/12/2026 must hold all three, or the later
    // tests would prove nothing.
    void SetUp() override {
        std::unique_ptr<Connection> db = folder.openDatabase();
        for (const auto& [name, address] :
             {std::pair{"JOÃO BATISTA", "joao@exemplo.com.br"},
              std::pair{"CONCEIÇÃO ARAÚJO", "conceicao@exemplo.com.br"},
              std::pair{"ÍRIS MENDONÇA", "iris@exemplo.com.br"}}) {
            db->execute(QStringLiteral("INSERT INTO TBMembros (Membro, Email, Nascimento, Ativo) "
                                       "VALUES (?, ?, '14/12/1970', 'SIM')"),
                        {QString::fromUtf8(name), QString::fromUtf8(address)});
        }
        // The consent rows name codes 1 to 3, the codes the three inserts above are expected to
        // get in that order.
        db->execute(
            QStringLiteral("INSERT INTO TBConsentimentos (CodigoMembro, Email, WhatsApp, "
                           "Data) VALUES (1, 'SIM', 'NÃO', '01/02/2025'), "
                           "(2, 'SIM', 'NÃO', '01/02/2025'), (3, 'SIM', 'NÃO', '')"));
        members = readAudience(store, {AudienceKind::BirthdaysToday}, QDate(2026, 12, 14));
        ASSERT_EQ(members.size(), 3U);
    }

    // Settings that reach the test server on loopback with STARTTLS and trust its own authority
    // file; tests vary only the password or clear that file.
    SmtpSettings settingsFor(const SmtpTestServer& server, const QString& password) {
        SmtpSettings settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = server.port();
        settings.security = SmtpSecurity::StartTls;
        settings.user = QStringLiteral("igreja");
        settings.password = SecretBytes::fromUtf8(password);
        settings.senderName = QStringLiteral("Secretaria da Igreja Betânia");
        settings.senderAddress = QStringLiteral("secretaria@betania.org.br");
        settings.authorityFile = server.authorityFile();
        return settings;
    }

    // Sends the first default wording to all members; the callback records "done/total" after each
    // and returns true to go on.
    CampaignReport send(const SmtpSettings& settings) {
        return sendEmails(store, settings, members, defaultWordings().front(), values,
                          [this](int done, int total, const QString&) {
                              progress << QStringLiteral("%1/%2").arg(done).arg(total);
                              return true;
                          });
    }

    // The log as "address|result|detail", oldest first.
    QStringList logRows() {
        QStringList rows;
        // Prepending reverses the order readSendLog returns the entries in.
        for (const SendLogEntry& entry : readSendLog(store)) {
            rows.prepend(entry.address + u'|' + (entry.sent ? kSentResult : kFailedResult) + u'|' +
                         entry.detail);
        }
        return rows;
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    // Filled by SetUp; the tests below expect sends in the order Conceição (code 2), Íris (3),
    // João (1).
    std::vector<Recipient> members;
    const WordingValues values{QStringLiteral("Igreja Presbiteriana Betânia"), QDate(2026, 12, 14)};
    QStringList progress;
};

// A macro, so that a failed ASSERT_TRUE ends the calling test itself, with the server's start
// failure as the message.
#define START_SERVER(server) \
    ASSERT_TRUE((server).started()) << (server).startFailure().toStdString()

TEST_F(SmtpExchange, SendsOneGreetingToEachMemberAndNoOneElse) {
    SmtpTestServer server({});
    START_SERVER(server);
    const SmtpSettings settings = settingsFor(server, QStringLiteral("senha-certa"));
    // A connection test with the right password succeeds before any message is sent.
    EXPECT_TRUE(SmtpSender(settings).test().ok());

    const CampaignReport report = send(settings);
    EXPECT_EQ(report.sentCount(), 3);
    // Progress is reported once per member, after it: 1/3, 2/3, 3/3.
    EXPECT_EQ(progress,
              (QStringList{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
    const std::vector<QJsonObject> received = server.messages();
    ASSERT_EQ(received.size(), 3U);
    // Listed in the order the server received the messages, which is the send order.
    const struct {
        const char* address;
        const char* subject;
        const char* greeting;
    } expected[] = {
        {"conceicao@exemplo.com.br", "Feliz aniversário, Conceição!", "Querido(a) Conceição,"},
        {"iris@exemplo.com.br", "Feliz aniversário, Íris!", "Querido(a) Íris,"},
        {"joao@exemplo.com.br", "Feliz aniversário, João!", "Querido(a) João,"},
    };
    for (size_t i = 0; i < received.size(); ++i) {
        const QJsonObject& message = received.at(i);
        const QByteArray data = message.value(QStringLiteral("dados")).toString().toUtf8();
        const QString address = QString::fromUtf8(expected[i].address);
        EXPECT_TRUE(message.value(QStringLiteral("tls")).toBool());
        EXPECT_EQ(message.value(QStringLiteral("de")).toString(),
                  QStringLiteral("secretaria@betania.org.br"));
        // The envelope names that member alone, so no member's address reaches another.
        EXPECT_EQ(message.value(QStringLiteral("para")).toArray(), QJsonArray{address});
        // The To header ends in the same address in angle brackets; no Cc or Bcc header exists.
        EXPECT_TRUE(header(data, "To").endsWith('<' + address.toUtf8() + '>'));
        EXPECT_TRUE(header(data, "Cc").isEmpty());
        EXPECT_TRUE(header(data, "Bcc").isEmpty());
        // João's address appears in no message but his own.
        EXPECT_FALSE(data.contains("joao@") && address != QStringLiteral("joao@exemplo.com.br"));
        // The subject uses the first word of the member's name in title case: "JOÃO BATISTA" gives
        // "João".
        EXPECT_EQ(decodedWords(header(data, "Subject")), QString::fromUtf8(expected[i].subject));
        EXPECT_EQ(decodedWords(header(data, "From")),
                  QStringLiteral("Secretaria da Igreja Betânia <secretaria@betania.org.br>"));
        EXPECT_EQ(header(data, "Content-Type"), "text/plain; charset=UTF-8");
        const QString body = decodedBody(data);
        EXPECT_TRUE(body.startsWith(QString::fromUtf8(expected[i].greeting))) << body.toStdString();
        EXPECT_TRUE(body.contains(QStringLiteral("A Igreja Presbiteriana Betânia se alegra")));
        // Each body ends with a line telling how to stop receiving, naming the sender address.
        EXPECT_TRUE(
            body.contains(QStringLiteral("Para não receber mais, responda a este e-mail "
                                         "(secretaria@betania.org.br)")));
    }
    // One row per member, each sent with an empty detail.
    EXPECT_EQ(logRows(), (QStringList{QStringLiteral("conceicao@exemplo.com.br|ENVIADA|"),
                                      QStringLiteral("iris@exemplo.com.br|ENVIADA|"),
                                      QStringLiteral("joao@exemplo.com.br|ENVIADA|")}));
}

TEST_F(SmtpExchange, EachFailureIsToldForItsMemberOnly) {
    const QString refused = QStringLiteral(
        "O servidor de e-mail recusou o endereço "
        "iris@exemplo.com.br.");
    const QString lost = QStringLiteral(
        "A conexão com o servidor de e-mail caiu durante o "
        "envio; a mensagem não foi entregue.");
    // Both servers fail on Íris only; the expected log detail tells which failure each one causes.
    SmtpTestServer::Options refusing;
    refusing.refuse = {QStringLiteral("iris@exemplo.com.br")};
    SmtpTestServer::Options closing;
    closing.closeOn = {QStringLiteral("iris@exemplo.com.br")};
    const struct {
        const char* name;
        SmtpTestServer::Options options;
        QStringList log;
        int received;
    } cases[] = {
        {"endereço recusado",
         refusing,
         {QStringLiteral("conceicao@exemplo.com.br|ENVIADA|"),
          QStringLiteral("iris@exemplo.com.br|FALHOU|") + refused,
          QStringLiteral("joao@exemplo.com.br|ENVIADA|")},
         2},
        {"servidor fecha no meio",
         closing,
         {QStringLiteral("conceicao@exemplo.com.br|ENVIADA|"),
          QStringLiteral("iris@exemplo.com.br|FALHOU|") + lost,
          QStringLiteral("joao@exemplo.com.br|ENVIADA|")},
         2},
    };
    // Each case gets a new server but shares the store, so the log grows across cases and only its
    // last three rows are compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(c.options);
        START_SERVER(server);
        const CampaignReport report = send(settingsFor(server, QStringLiteral("senha-certa")));
        // The second member's failure stops neither the third send nor the campaign: two sent,
        // three outcomes, no stop reason.
        EXPECT_EQ(report.sentCount(), 2);
        ASSERT_EQ(report.outcomes.size(), 3U);
        EXPECT_FALSE(report.outcomes.at(1).result.ok());
        EXPECT_TRUE(report.stoppedBecause.isEmpty());
        EXPECT_EQ(static_cast<int>(server.messages().size()), c.received);
        EXPECT_EQ(logRows().mid(logRows().size() - 3), c.log);
    }
}

TEST_F(SmtpExchange, AWrongPasswordStopsAtTheFirstMember) {
    SmtpTestServer server({});
    START_SERVER(server);
    const CampaignReport report = send(settingsFor(server, QStringLiteral("senha-errada")));
    ASSERT_EQ(report.outcomes.size(), 1U);
    // A refused login ends the campaign at the first member, Conceição, with the reason in
    // stoppedBecause.
    EXPECT_EQ(report.outcomes.front().result.failure, SendFailure::LoginRefused);
    EXPECT_EQ(report.stoppedBecause,
              QStringLiteral("O servidor de e-mail recusou o usuário ou a senha da conta."));
    // The codes of the members never tried, Íris (3) and João (1), in send order.
    EXPECT_EQ(report.notTried, (std::vector<qint64>{3, 1}));
    EXPECT_TRUE(server.messages().empty());
    // Only the tried member is logged, with the login reason as detail.
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("conceicao@exemplo.com.br|FALHOU|O servidor "
                                                    "de e-mail recusou o usuário ou a senha da "
                                                    "conta.")});
}

TEST_F(SmtpExchange, AServerCertificateFromAnUnknownAuthorityIsRefused) {
    SmtpTestServer server({});
    START_SERVER(server);
    SmtpSettings settings = settingsFor(server, QStringLiteral("senha-certa"));
    settings.authorityFile.clear();  // the system's authorities do not know the tests' own
    // test() alone is enough: the certificate is refused before anything is sent, so the server
    // holds no message.
    const SendResult result = SmtpSender(settings).test();
    EXPECT_EQ(result.failure, SendFailure::CertificateRefused);
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(SmtpExchange, CancellingKeepsWhatWasSent) {
    SmtpTestServer server({});
    START_SERVER(server);
    // The callback returns false once one member is done, which ends the run after the first send.
    const CampaignReport report =
        sendEmails(store, settingsFor(server, QStringLiteral("senha-certa")), members,
                   defaultWordings().front(), values, [](int done, int, const QString&) {
                       return done < 1;  // "Cancelar" after the first
                   });
    // Cancelling keeps the first message sent and logged, leaves the other two untried and logs
    // nothing for them.
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.sentCount(), 1);
    EXPECT_EQ(report.notTried.size(), 2U);
    EXPECT_EQ(server.messages().size(), 1U);
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("conceicao@exemplo.com.br|ENVIADA|")});
}

}  // namespace
}  // namespace velorina
