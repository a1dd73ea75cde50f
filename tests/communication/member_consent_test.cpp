// The member form's "Aceita receber mensagens" box: kept with the member on Register and
// Alter, dated the day it changes, and shown again when the member is loaded.
#include "app/error_report.h"
#include "app/program_context.h"
#include "communication/member_consent_fields.h"
#include "communication/message_consent.h"
#include "communication/send_log.h"
#include "data/data_store.h"
#include "members/usr_cad_membros.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

class MemberConsent : public ::testing::Test {
  protected:
    void fill(UsrCadMembros& screen, const QString& name) {
        Form& f = screen.form();
        f.setText(QStringLiteral("CbMembro"), name);
        screen.optionClicked(QStringLiteral("OptionF"));
        screen.optionClicked(QStringLiteral("Opt1professo"));
        screen.optionClicked(QStringLiteral("Optsede"));
        f.setText(QStringLiteral("Cbdia1"), QStringLiteral("23"));
        f.setText(QStringLiteral("CBMes1"), QStringLiteral("ABRIL"));
        f.setText(QStringLiteral("CBAno1"), QStringLiteral("1951"));
        f.setText(QStringLiteral("CBFormaAdmissao"), QStringLiteral("PROFISSÃO DE FÉ"));
        f.setText(QStringLiteral("DTPCadastro"), QStringLiteral("05/05/2019"));
        f.setText(QStringLiteral("DTAdmissao"), QStringLiteral("05/05/2019"));
    }

    void load(UsrCadMembros& screen, int row) {
        screen.form()[QStringLiteral("LstMembros")].selectedRow = row;
        screen.listRowChosen();
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    QDate today{2026, 3, 1};
    ProgramContext context{
        store, prompt, report, navigator, [this] { return today; }, QStringLiteral("ana")};
};

TEST_F(MemberConsent, IsKeptWithTheMemberAndDatedWhenItChanges) {
    UsrCadMembros screen(context);
    screen.Form_Load();
    fill(screen, QStringLiteral("RAQUEL ANDRADE"));
    screen.form()[kConsentEmailBox].checked = true;
    screen.Cadastrar_Click();
    ASSERT_EQ(prompt.all().back().text,
              QStringLiteral("Cadastro de RAQUEL ANDRADE efetuado com sucesso"));
    EXPECT_FALSE(screen.form().at(kConsentEmailBox).checked) << "the form is cleared";
    EXPECT_EQ(readMessageConsent(store, 1), (MessageConsent{true, false, QDate(2026, 3, 1)}));

    // Altered later with the boxes as they were: the day stays the one consent was given.
    today = QDate(2026, 5, 10);
    load(screen, 0);
    EXPECT_TRUE(screen.form().at(kConsentEmailBox).checked);
    EXPECT_EQ(screen.form().text(kConsentDateLabel), QStringLiteral("desde 01/03/2026"));
    screen.Alterar_Click();
    EXPECT_EQ(readMessageConsent(store, 1), (MessageConsent{true, false, QDate(2026, 3, 1)}));

    // WhatsApp added, e-mail withdrawn: dated the day of the change.
    load(screen, 0);
    screen.form()[kConsentEmailBox].checked = false;
    screen.form()[kConsentWhatsAppBox].checked = true;
    screen.Alterar_Click();
    EXPECT_EQ(readMessageConsent(store, 1), (MessageConsent{false, true, QDate(2026, 5, 10)}));

    // A registration deleted as a mistake takes its consent with it, and the log keeps its
    // rows (what was sent counts) without the address.
    appendSendLog(store, {1, QString(), kWhatsAppChannel, QStringLiteral("5581987654321"),
                          QDateTime(today, QTime(9, 0)), QStringLiteral("Aviso"), true, QString()});
    load(screen, 0);
    prompt.queueAnswer(MessageAnswer::Yes);
    screen.Excluir_Click();
    ASSERT_EQ(prompt.all().back().text, QStringLiteral("Exclusão efetuada com sucesso"));
    EXPECT_EQ(readMessageConsent(store, 1), MessageConsent{});
    const std::vector<SendLogEntry> log = readSendLog(store);
    ASSERT_EQ(log.size(), 1U);
    EXPECT_TRUE(log.front().sent);
    EXPECT_EQ(log.front().address, QString());
}

}  // namespace
}  // namespace velorina
