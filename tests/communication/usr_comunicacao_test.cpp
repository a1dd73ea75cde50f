// The "Comunicação" screen without its window: WhatsApp chats opened one member at a time
// with the wording filled in, each marked and logged, and the preview of one member.
#include "communication/usr_comunicacao.h"

#include "app/error_report.h"
#include "app/program_context.h"
#include "communication/send_log.h"
#include "data/connection.h"
#include "data/data_store.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Each test starts from one church and three active members with birthdays on 15 and 16 March, all
// three consenting to WhatsApp, with the screen already loaded and the list at index 1 chosen.
class Comunicacao : public ::testing::Test {
  protected:
    void SetUp() override {
        std::unique_ptr<Connection> db = folder.openDatabase();
        db->execute(
            QStringLiteral("INSERT INTO TbIgrejas (Igreja) VALUES ('IGREJA PRESBITERIANA "
                           "DE OLINDA')"));
        // Tereza consents to WhatsApp but has an empty Celular, so she is listed yet can never be
        // called; the other two have mobiles typed with an area code.
        db->execute(QStringLiteral(
            "INSERT INTO TBMembros (Membro, Nascimento, Celular, Email, Ativo) VALUES "
            "('JOSÉ ÁVILA', '15/03/1960', '(81) 98765-4321', '', 'SIM'), "
            "('MARIA DAS DORES', '16/03/1970', '(81) 99999-0000', '', 'SIM'), "
            "('TEREZA SEM CELULAR', '15/03/1980', '', '', 'SIM')"));
        db->execute(
            QStringLiteral("INSERT INTO TBConsentimentos (CodigoMembro, Email, WhatsApp, "
                           "Data) VALUES (1, 'NÃO', 'SIM', ''), (2, 'NÃO', 'SIM', ''), "
                           "(3, 'SIM', 'SIM', '')"));
        // Form_Load runs first, then the list choice is set and CBLista_Click is called, the order
        // in which a user loads the screen and picks a list.
        screen.Form_Load();
        Form& f = screen.form();
        f[UsrComunicacao::kList].currentIndex = 1;  // the week's birthdays
        screen.CBLista_Click();
    }

    // Members are built in declaration order, so the folder and prompt exist before the store that
    // uses them, and the store, report and navigator exist before the context.
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    // The clock lambda fixes today at 14 March 2026, so the 15 and 16 March birthdays count on
    // whatever day the tests run.
    ProgramContext context{
        store, prompt, report, navigator, [] { return QDate(2026, 3, 14); }, QStringLiteral("ana")};
    std::vector<QUrl> opened;
    // The opener records each URL and reports success, so no browser starts and the tests read
    // back exactly what would have been opened.
    UsrComunicacao screen{context, [this](const QUrl& url) {
                              opened.push_back(url);
                              return true;
                          }};
};

TEST_F(Comunicacao, WhatsAppOpensOneMemberAtATimeAndMarksEachDone) {
    ASSERT_EQ(screen.recipients().size(), 3U);
    screen.cmdWhatsApp_Click();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].host(), QStringLiteral("wa.me"));
    // The typed (81) 98765-4321 becomes 55, then area code 81, then the nine digits, giving the
    // path /5581987654321.
    EXPECT_EQ(opened[0].path(), QStringLiteral("/5581987654321"));
    const QString text =
        QUrlQuery(opened[0]).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    // The greeting uses the first name in title case, José from JOSÉ ÁVILA, and the church's name
    // in title case too.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Querido(a) José,\n\nA Igreja Presbiteriana de "
                                       "Olinda se alegra")))
        << text.toStdString();
    EXPECT_EQ(screen.form()[UsrComunicacao::kRecipients].rows.cell(0, 3),
              QStringLiteral("WhatsApp (conversa aberta)"));

    // The second click skips José, who is already marked, and opens Maria's chat.
    screen.cmdWhatsApp_Click();
    ASSERT_EQ(opened.size(), 2U);
    EXPECT_EQ(opened[1].path(), QStringLiteral("/5581999990000"));
    // Tereza has no mobile: nobody is left.
    screen.cmdWhatsApp_Click();
    EXPECT_EQ(opened.size(), 2U);
    EXPECT_EQ(prompt.all().back().text,
              QStringLiteral("Não há mais ninguém desta lista para chamar pelo WhatsApp."));

    // José, opened first, sits at index 1, so the log as read lists Maria's later entry before
    // his.
    const std::vector<SendLogEntry> log = readSendLog(store);
    ASSERT_EQ(log.size(), 2U);
    EXPECT_EQ(log[1].channel, kWhatsAppChannel);
    EXPECT_EQ(log[1].address, QStringLiteral("5581987654321"));
    EXPECT_EQ(log[1].memberName, QStringLiteral("JOSÉ ÁVILA"));
    EXPECT_TRUE(log[1].sent);
}

TEST_F(Comunicacao, ThePreviewIsForTheMemberChosenInTheList) {
    // Rows sort as José (15), Tereza (15), Maria (16), so index 2 is Maria.
    screen.form()[UsrComunicacao::kRecipients].selectedRow = 2;  // by the day, then the name
    screen.cmdPrevia_Click();
    const QString preview = screen.form().text(UsrComunicacao::kPreview);
    // Maria's e-mail is empty, hence the empty angle brackets after her name.
    EXPECT_TRUE(
        preview.startsWith(QStringLiteral("Para: Maria das Dores <>\nAssunto: Feliz "
                                          "aniversário, Maria!\n\nQuerido(a) Maria,")))
        << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("Para não receber mais")));
}

}  // namespace
}  // namespace velorina
