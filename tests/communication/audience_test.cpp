// The lists a message goes to, who on them can be reached and why not, the consent kept
// with the member, and the wordings filled in for each member.
#include "communication/audience.h"
#include "communication/message_consent.h"
#include "communication/message_wording.h"

#include "data/connection.h"
#include "data/data_store.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Four days before the year ends, so that "the week" runs into January.
const QDate kToday(2026, 12, 28);

// SetUp writes five members. Ana's birthday is today, 28/12. Bento's is 31/12. Eva's is 02/01,
// inside a week that runs into January. Carla's is 10/01, beyond that week. Davi is inactive.
// Consent rows exist only for Ana (e-mail only), Bento (WhatsApp only) and Davi, so Carla and Eva
// have none.
class Audience : public ::testing::Test {
  protected:
    void SetUp() override {
        std::unique_ptr<Connection> db = folder.openDatabase();
        const auto member = [&db](const char* name, const char* birth, const char* email,
                                  const char* mobile, const char* active,
                                  const char* congregation) {
            db->execute(QStringLiteral("INSERT INTO TBMembros (Membro, Nascimento, Email, "
                                       "Celular, Ativo, OndeCongrega, Rua, bairro, CIDADE) "
                                       "VALUES (?, ?, ?, ?, ?, ?, 'RUA A, 1', 'CENTRO', 'RECIFE')"),
                        {QString::fromUtf8(name), QString::fromUtf8(birth),
                         QString::fromUtf8(email), QString::fromUtf8(mobile),
                         QString::fromUtf8(active), QString::fromUtf8(congregation)});
        };
        member("ANA MARIA DE SOUZA", "28/12/1960", "ana@exemplo.com.br", "", "SIM", "SEDE");
        member("BENTO LIMA", "31/12/1990", "bento@exemplo.com.br", "(81) 98765-4321", "SIM",
               "VILA");
        member("CARLA DIAS", "10/01/1985", "carla arroba exemplo", "(81) 3333-4444", "SIM", "SEDE");
        member("DAVI ROCHA", "28/12/1950", "davi@exemplo.com.br", "", "NÃO", "SEDE");
        member("EVA NUNES", "02/01/2000", "", "", "SIM", "VILA");
        db->execute(
            QStringLiteral("INSERT INTO TBConsentimentos (CodigoMembro, Email, WhatsApp, "
                           "Data) VALUES (1, 'SIM', 'NÃO', '01/02/2025'), "
                           "(2, 'NÃO', 'SIM', '01/02/2025'), (4, 'SIM', 'SIM', '')"));
        // The SAF list holds Ana and Davi. Davi is inactive, so the SAF audience must keep Ana
        // alone.
        db->execute(
            QStringLiteral("INSERT INTO TBSociedadeMembros (Sociedade, CodigoMembro) "
                           "VALUES ('UPH', 2), ('SAF', 1), ('SAF', 4)"));
        // Active Bento is a presbítero and active Eva a diácono, while Carla's presbítero row is
        // inactive. The council should hold Bento and the board should hold Eva.
        db->execute(
            QStringLiteral("INSERT INTO TBOficiais (Membro, CargoOficial, Ativo, "
                           "CodigoMembro) VALUES ('BENTO LIMA', 'PRESBÍTERO', 'SIM', 2), "
                           "('EVA NUNES', 'DIÁCONO', 'SIM', 5), "
                           "('CARLA DIAS', 'PRESBÍTERO', 'NÃO', 3)"));
    }

    QStringList names(const AudienceChoice& choice) {
        QStringList result;
        for (const Recipient& r : readAudience(store, choice, kToday)) {
            result << r.name;
        }
        return result;
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
};

// The week takes in Eva's 02/01 but not Carla's 10/01. Congregation "vila" matches "VILA"
// regardless of case. Hand-picked codes {4, 3} come back by name, not in the order picked, and
// include the inactive Davi.
TEST_F(Audience, EachListHoldsItsActiveMembers) {
    const struct {
        AudienceChoice choice;
        QStringList expected;
    } cases[] = {
        {{AudienceKind::BirthdaysToday}, {QStringLiteral("ANA MARIA DE SOUZA")}},
        {{AudienceKind::BirthdaysWeek},
         {QStringLiteral("ANA MARIA DE SOUZA"), QStringLiteral("BENTO LIMA"),
          QStringLiteral("EVA NUNES")}},
        {{AudienceKind::BirthdaysMonth},
         {QStringLiteral("ANA MARIA DE SOUZA"), QStringLiteral("BENTO LIMA")}},
        {{AudienceKind::Congregation, QStringLiteral("vila")},
         {QStringLiteral("BENTO LIMA"), QStringLiteral("EVA NUNES")}},
        {{AudienceKind::Society, QStringLiteral("SAF")}, {QStringLiteral("ANA MARIA DE SOUZA")}},
        {{AudienceKind::Council}, {QStringLiteral("BENTO LIMA")}},
        {{AudienceKind::Board}, {QStringLiteral("EVA NUNES")}},
        {{AudienceKind::AllActive},
         {QStringLiteral("ANA MARIA DE SOUZA"), QStringLiteral("BENTO LIMA"),
          QStringLiteral("CARLA DIAS"), QStringLiteral("EVA NUNES")}},
        {{AudienceKind::HandPicked, {}, 0, {4, 3}},
         {QStringLiteral("CARLA DIAS"), QStringLiteral("DAVI ROCHA")}},
    };
    for (const auto& c : cases) {
        // audienceTitle names the failing case in the error message.
        EXPECT_EQ(names(c.choice), c.expected) << audienceTitle(c.choice.kind).toStdString();
    }
}

TEST_F(Audience, TellsHowEachMemberCanBeReachedAndCountsThoseWithoutConsent) {
    const std::vector<Recipient> all = readAudience(store, {AudienceKind::AllActive}, kToday);
    QStringList reaches;
    for (const Recipient& r : all) {
        reaches << reachText(r);
    }
    // Ana is reached by e-mail and Bento by WhatsApp, each through the one channel they consented
    // to. Carla's address has no "@" and her number gives no mobile, so she is reached by neither.
    // Eva has neither an address nor a number.
    EXPECT_EQ(reaches, (QStringList{QStringLiteral("E-mail"), QStringLiteral("WhatsApp"),
                                    QStringLiteral("Nenhum: sem e-mail, sem celular"),
                                    QStringLiteral("Nenhum: sem e-mail, sem celular")}));
    // The two without consent are the two members with no consent row, Carla and Eva.
    const AudienceCounts counts = countAudience(all);
    EXPECT_EQ(counts.total, 4);
    EXPECT_EQ(counts.byEmail, 1);
    EXPECT_EQ(counts.byWhatsApp, 1);
    EXPECT_EQ(counts.withoutConsent, 2);

    // Bento has an address but gave no consent for e-mail.
    writeMessageConsent(store, 2, {true, false, QDate(2026, 12, 1)});
    // Taking back Ana's e-mail consent makes her message name the missing consent rather than the
    // address.
    writeMessageConsent(store, 1, {false, false, QDate(2026, 12, 1)});
    const std::vector<Recipient> after = readAudience(store, {AudienceKind::AllActive}, kToday);
    // Bento now has e-mail consent and no WhatsApp consent, so e-mail is his only way.
    EXPECT_EQ(reachText(after.at(0)),
              QStringLiteral("Nenhum: sem consentimento para e-mail, sem celular"));
    EXPECT_EQ(reachText(after.at(1)), QStringLiteral("E-mail"));
    EXPECT_EQ(readMessageConsent(store, 2), (MessageConsent{true, false, QDate(2026, 12, 1)}));
    // A member with no consent row gives a default-built MessageConsent.
    EXPECT_EQ(readMessageConsent(store, 99), MessageConsent{});
}

TEST_F(Audience, WordingFieldsAreFilledForEachMember) {
    const std::vector<Recipient> week = readAudience(store, {AudienceKind::BirthdaysWeek}, kToday);
    const WordingValues values{QStringLiteral("Igreja Presbiteriana de Olinda"), kToday};
    const QString text = QStringLiteral(
        "{primeiro_nome}|{membro}|{idade}|{aniversario}|{igreja}|{data}|{desconhecido}|{IDADE}");
    // Ana, born 28/12/1960, turns 66 today. Names are title-cased, and primeiro_nome takes only
    // the first word. An unknown field stays as written, and {IDADE} is filled just like {idade}.
    EXPECT_EQ(fillWording(text, week.at(0), values),
              QStringLiteral("Ana|Ana Maria de Souza|66|28/12|Igreja Presbiteriana de "
                             "Olinda|28/12/2026|{desconhecido}|66"));
    // Eva turns 27 in the new year, within the week.
    EXPECT_EQ(fillWording(QStringLiteral("{idade}"), week.at(2), values), QStringLiteral("27"));
    // A value holding braces is not read again as a field.
    Recipient odd = week.at(0);
    odd.name = QStringLiteral("{IGREJA}");
    // The name is title-cased to "{igreja}" and left as is; it is not filled in again with the
    // church's name.
    EXPECT_EQ(fillWording(QStringLiteral("{membro}"), odd, values), QStringLiteral("{igreja}"));
}

TEST_F(Audience, StoredWordingsReplaceTheDefaultsByName) {
    std::vector<MessageWording> wordings = readWordings(store);
    // Without stored rows, readWordings gives the two defaults, the birthday wording first.
    ASSERT_EQ(wordings.size(), 2U);
    EXPECT_EQ(wordings.at(0).name, kBirthdayWording);
    EXPECT_EQ(wordings.at(0).subject, QStringLiteral("Feliz aniversário, {primeiro_nome}!"));
    saveWording(store, {kBirthdayWording, QStringLiteral("Parabéns\n{membro}"),
                        QStringLiteral("Linha 1\nLinha 2")});
    saveWording(store, {QStringLiteral("CULTO DE NATAL"), QStringLiteral("Natal"),
                        QStringLiteral("Venha!")});
    // Saving under kBirthdayWording replaces that default rather than adding a row, so two saves
    // give three wordings, not four.
    wordings = readWordings(store);
    ASSERT_EQ(wordings.size(), 3U);
    // The newline saved in the subject comes back as a space, while the body keeps its line
    // breaks.
    EXPECT_EQ(wordings.at(0).subject, QStringLiteral("Parabéns {membro}"));
    EXPECT_EQ(wordings.at(0).body, QStringLiteral("Linha 1\nLinha 2"));
    EXPECT_EQ(wordings.at(2).name, QStringLiteral("CULTO DE NATAL"));
}

}  // namespace
}  // namespace velorina
