// "Verificar carteirinha" on a church with its own key: a card printed by the program is
// checked from its text or from a picture of it, and the verdict says what the roll says
// today; a changed text, an expired card and a known church's card are told apart.
#include "../app/keyed_church.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "app/usr_login.h"
#include "cards/card_code.h"
#include "cards/card_printing.h"
#include "cards/card_signing_key.h"
#include "cards/usr_carteirinhas.h"
#include "data/data_store.h"
#include "data/write_unit.h"
#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// The one day the context reports as today unless a test replaces its clock; the card below is
// issued on it.
const QDate kToday(2026, 12, 14);

// Each test starts from a keyed church that has logged in as its first user, holds one active
// member, has one card printed for him and shows a loaded check screen.
class CardCheckScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::keyedChurch(folder.path());
        UsrLogin login(context);
        login.Form_Load();
        login.form()[QStringLiteral("Combo5")].text = QStringLiteral("ana");
        login.form()[QStringLiteral("txtSenha")].text =
            QString::fromUtf8(testing::kChurchUsers[0].password);
        login.cmdLogin_Click();
        // The insert and the card signing below depend on the church key, which only a successful
        // login sets.
        ASSERT_NE(store.churchKey(), nullptr);
        {
            // The member row stays only because the unit is committed; its code is read from the
            // connection before the commit, inside the same unit.
            WriteUnit unit(store);
            store.connection().execute(QStringLiteral(
                "INSERT INTO TBMembros (Membro, registro, Professo, OndeCongrega, Ativo, "
                "Transferido, excluido, falecido) VALUES ('RUTE MOABITA', '1.235', 'SIM', "
                "'SEDE', 'SIM', 'NÃO', 'NÃO', '0')"));
            member = store.connection().lastInsertRowId();
            unit.commit();
        }
        // One member and a validity of 2 must give exactly one ready card. Its QR text is what
        // every verdict test starts from.
        const CardBatch batch = prepareCards(store, {member}, kToday, 2);
        ASSERT_TRUE(batch.ready) << batch.message.toStdString();
        ASSERT_EQ(batch.cards.size(), 1u);
        card = batch.cards.front();
        // The screen is loaded after the card exists, so nothing it reads at load time predates
        // the member.
        screen.Form_Load();
    }

    // Types the text into the card field, presses "Verificar" and returns whatever the verdict
    // field then holds.
    QString verdictOf(const QString& text) {
        screen.form().setText(UsrCarteirinhas::kCardText, text);
        screen.cmdVerificar_Click();
        return screen.form().text(UsrCarteirinhas::kVerdict);
    }

    // The assignments are spliced into the statement as written, while the member's code is bound
    // to the placeholder. Each call commits its own unit.
    void setStanding(const QString& assignments) {
        WriteUnit unit(store);
        store.connection().execute(QStringLiteral("UPDATE TBMembros SET ") + assignments +
                                       QStringLiteral(" WHERE Codigo = ?"),
                                   {member});
        unit.commit();
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    testing::QuietNavigator navigator;
    // The clock is a function so that a test can move today by replacing it, as the verdict test
    // does.
    ProgramContext context{store, prompt, report, navigator, [] { return kToday; }};
    UsrCarteirinhas screen{context};
    qint64 member = 0;
    CardFace card;
};

struct VerdictCase {
    const char* name;
    // Fragments of which every one must appear in the verdict, in any order.
    const char* standing;  // the roll's columns set before the check; empty: as registered
    int daysLater;
    bool changeOneCharacter;
    std::vector<const char*> said;
};

const VerdictCase kVerdicts[] = {
    {"Active",
     "",
     0,
     false,
     {"Assinatura desta igreja", "Situação hoje no rol: membro ativo.", "Registro n.º 1.235",
      "Emitida em 14/12/2026, válida até 14/12/2028."}},
    {"Transferred",
     "Ativo = 'NÃO', Transferido = 'SIM'",
     0,
     false,
     {"Assinatura desta igreja", "transferido para outra igreja"}},
    {"Deceased", "Ativo = 'NÃO', falecido = '1'", 0, false, {"falecido"}},
    {"Excluded", "Ativo = 'NÃO', excluido = 'SIM'", 0, false, {"excluído do rol"}},
    {"Expired", "", 732, false, {"Assinatura desta igreja", "CARTEIRINHA VENCIDA."}},
    {"OneCharacterChanged", "", 0, true, {"CARTEIRINHA NÃO CONFERE"}},
};

class CardVerdict : public CardCheckScreen, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(CardVerdict, SaysWhatTheRollSaysToday) {
    const VerdictCase& row = GetParam();
    // An empty standing leaves the member as he was inserted: active, neither transferred,
    // excluded nor deceased.
    if (*row.standing != '\0') {
        setStanding(QString::fromUtf8(row.standing));
    }
    // The capture is by value, so the clock keeps the row's offset after this line. With 732 days
    // the day falls one past the 731 between issue and the end of validity shown in the Active
    // case.
    context.today = [days = row.daysLater] { return kToday.addDays(days); };
    QString text = card.qrText;
    if (row.changeOneCharacter) {
        // The registration is searched with its surrounding bars, so that only that field matches.
        // Offset 3 is its '2', which becomes '7' and makes the number 1.735.
        const qsizetype at = text.indexOf(QStringLiteral("|1.235|"));
        ASSERT_GE(at, 0);
        text[at + 3] = u'7';
    }
    const QString verdict = verdictOf(text);
    for (const char* part : row.said) {
        EXPECT_TRUE(verdict.contains(QString::fromUtf8(part))) << verdict.toStdString();
    }
    // Only the Expired row moves the clock, so that is the only row that may say VENCIDA.
    EXPECT_EQ(verdict.contains(QStringLiteral("VENCIDA")), row.daysLater > 0);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, CardVerdict, ::testing::ValuesIn(kVerdicts),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) {
                             return std::string(info.param.name);
                         });

// A picture of the printed card's back: the reader finds the code and the check follows.
TEST_F(CardCheckScreen, APictureOfTheCardIsRead) {
    QTemporaryDir output;
    const QString pdf = output.filePath(QStringLiteral("carteirinha.pdf"));
    ASSERT_TRUE(writeCardSheetsPdf(pdf, QStringLiteral("IGREJA"), {card}));
    // Page 2 of the sheet, the card's back, is rendered to PNG at 200 dpi by the external
    // pdftoppm, which must be installed on the machine running the test.
    QProcess render;
    render.start(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-f"),
         QStringLiteral("2"), pdf, output.filePath(QStringLiteral("verso"))});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QStringList pictures =
        QDir(output.path()).entryList({QStringLiteral("verso*.png")}, QDir::Files);
    // The page range holds a single page, so exactly one picture is expected.
    ASSERT_EQ(pictures.size(), 1);
    screen.checkPictureOfCard(QImage(output.filePath(pictures.first())));
    EXPECT_EQ(screen.form().text(UsrCarteirinhas::kCardText), card.qrText);
    EXPECT_TRUE(screen.form()
                    .text(UsrCarteirinhas::kVerdict)
                    .contains(QStringLiteral("Situação hoje no rol: membro ativo.")));

    // A blank picture holds no code, so the screen shows a message instead of a verdict.
    screen.checkPictureOfCard(QImage(16, 16, QImage::Format_RGB32));
    ASSERT_FALSE(prompt.all().empty());
    EXPECT_TRUE(prompt.all().back().text.startsWith(
        QStringLiteral("Nenhum código de carteirinha foi encontrado")));
}

// Another church's card, once its public key is known here: the signature and the dates
// are checked, the standing is left to that church.
TEST_F(CardCheckScreen, AKnownChurchsCardIsCheckedWithoutItsRoll) {
    // The other church lives in its own folder. Its write unit is rolled back at the end, so the
    // signing key made there is not kept.
    TemporaryProgramFolder other;
    std::unique_ptr<Connection> connection = other.openDatabase();
    connection->beginUnit(UnitOfWork::Write);
    // The key comes from a freshly generated recovery code, so it never matches this church's own
    // key.
    const ChurchKey otherKey = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    const std::optional<CardSigningKey> signing = openOrMakeSigningKey(*connection, otherKey);
    ASSERT_TRUE(signing.has_value());
    const QString text = signedCardText(
        {QStringLiteral("IP VIZINHA"), 7, QStringLiteral("12"), kToday, kToday.addYears(1)},
        *signing);
    // Before the other church's key is known here, its signature does not verify.
    EXPECT_TRUE(verdictOf(text).contains(QStringLiteral("NÃO CONFERE")));

    screen.form().setText(UsrCarteirinhas::kKnownName, QStringLiteral("IP Vizinha"));
    screen.form().setText(UsrCarteirinhas::kKnownKey, publicKeyText(signing->publicKey));
    // Adding the church registers its name and public key text as one row of the known list. Its
    // cards are then checked against that key, with no standing from any roll.
    screen.cmdAdicionarIgreja_Click();
    ASSERT_EQ(screen.form()[UsrCarteirinhas::kKnownList].rows.size(), 1u);
    const QString verdict = verdictOf(text);
    EXPECT_TRUE(verdict.contains(QStringLiteral("Assinatura de IP Vizinha (igreja conhecida)")))
        << verdict.toStdString();
    EXPECT_FALSE(verdict.contains(QStringLiteral("Situação hoje")));

    // Removing the selected row makes the same card unverifiable again.
    screen.form()[UsrCarteirinhas::kKnownList].selectedRow = 0;
    screen.cmdRemoverIgreja_Click();
    EXPECT_TRUE(verdictOf(text).contains(QStringLiteral("NÃO CONFERE")));
    connection->execute(QStringLiteral("ROLLBACK"));
}

TEST_F(CardCheckScreen, ThePublicKeyIsShownAsText) {
    // The database is opened only to read the church's own public card key and is closed again
    // right away.
    store.AbreDB();
    const QByteArray own = churchPublicCardKey(store.connection());
    store.FechaDB();
    EXPECT_EQ(screen.form().text(UsrCarteirinhas::kPublicKey), publicKeyText(own));
    // The text shown parses back to the same bytes, so it can be handed to another church as it
    // is.
    EXPECT_EQ(publicKeyFromText(screen.form().text(UsrCarteirinhas::kPublicKey)), own);
}

}  // namespace
}  // namespace velorina
