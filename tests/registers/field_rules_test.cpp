// Text a screen sets (a loaded row, a name read from the store) follows the same case
// rules as typed text, field by field, and no longer than the field takes; a phone read as
// a plain number shows in its mask and is read back as stored.
#include "registers/field_rules.h"
#include "app/form.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(FieldRules, ProgramSetTextFollowsEachCaseRuleAndNumbersShowInTheirMask) {
    const struct {
        QString screen;
        QString field;
        QString before;  // the field's text before the change
        QString set;
        QString shown;
        QString value;  // what the screen reads back while the field is untouched
    } rows[] = {
        {u"UsrCongregacoes"_s, u"txtigreja"_s, u""_s, u"IGREJA central"_s, u"IGREJA CENTRAL"_s,
         u"IGREJA CENTRAL"_s},
        {u"USRIgrejas"_s, u"CBUF"_s, u""_s, u"pe"_s, u"PE"_s, u"PE"_s},
        {u"USRIgrejas"_s, u"txtddd"_s, u""_s, u"81"_s, u"(81)"_s, u"81"_s},
        {u"USRIgrejas"_s, u"txtddd"_s, u"(81)"_s, u"81"_s, u"(81)"_s, u"81"_s},
        {u"USRIgrejas"_s, u"txtddd"_s, u""_s, u"(81)"_s, u"(81)"_s, u"(81)"_s},
        {u"USRIgrejas"_s, u"txtddd"_s, u"(81)"_s, u""_s, u""_s, u""_s},
        {u"USRIgrejas"_s, u"txtddd"_s, u""_s, u"8"_s, u"8"_s, u"8"_s},
        {u"USRIgrejas"_s, u"txtfone"_s, u""_s, u"33334444"_s, u"3333-4444"_s, u"33334444"_s},
        {u"UsrCongregacoes"_s, u"txtcelular"_s, u""_s, u"999998888"_s, u"99999-8888"_s,
         u"999998888"_s},
        {u"UsrCadMembros"_s, u"txttelefone"_s, u""_s, u"8132224444"_s, u"(81)3222-4444"_s,
         u"8132224444"_s},
        {u"UsrCadPastores"_s, u"txtcelular"_s, u""_s, u"81992224444"_s, u"(81)99222-4444"_s,
         u"81992224444"_s},
        // A value that fits no mask shows and stays as stored.
        {u"UsrCadMembros"_s, u"txttelefone"_s, u""_s, u"813222444"_s, u"813222444"_s,
         u"813222444"_s},
        {u"UsrCadMembros"_s, u"txttelefone"_s, u""_s, u"RAMAL 12"_s, u"RAMAL 12"_s, u"RAMAL 12"_s},
        {u"UsrCadMembros"_s, u"txtcelular"_s, u""_s, u"(__)_____-____"_s, u"(__)_____-____"_s,
         u"(__)_____-____"_s},
        {u"USRIgrejas"_s, u"txtcep"_s, u""_s, u"50000000"_s, u"50000000"_s, u"50000000"_s},
        {u"USRIgrejas"_s, u"txtemail"_s, u""_s, u"Ana@X.com"_s, u"Ana@X.com"_s, u"Ana@X.com"_s},
        {u"UsrCadPastores"_s, u"txtnaturalidade"_s, u""_s, u"São Paulo"_s, u"são paulo"_s,
         u"são paulo"_s},
        {u"UsrCadPastores"_s, u"txtpai"_s, u""_s, u"josé"_s, u"JOSÉ"_s, u"JOSÉ"_s},
        // Another screen's fields keep their rules to themselves.
        {u"UsrLogin"_s, u"txtigreja"_s, u""_s, u"igreja central"_s, u"igreja central"_s,
         u"igreja central"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE((row.screen + u' ' + row.field + u' ' + row.set).toStdString());
        Form form(row.screen);
        form[row.field].text = row.before;
        applyFieldRules(form, row.screen);
        form.setText(row.field, row.set);
        EXPECT_EQ(form[row.field].text, row.shown);
        EXPECT_EQ(form.text(row.field), row.value);
    }
}

// A phone loaded as a plain number is written back as stored until it is edited; a value
// set afterwards is read back as set.
TEST(FieldRules, AStoredNumberIsReadBackAsStoredOnlyWhileUntouched) {
    Form form(u"UsrCadMembros"_s);
    applyFieldRules(form, u"UsrCadMembros");
    const QString phone = u"txttelefone"_s;
    form.setText(phone, u"8132224444"_s);
    EXPECT_EQ(form.text(phone), u"8132224444"_s);

    form[phone].text = u"(81)3222-4445"_s;  // typed by the user
    EXPECT_EQ(form.text(phone), u"(81)3222-4445"_s);
    form[phone].text = u"(81)3222-4444"_s;  // typed back to what it showed
    EXPECT_EQ(form.text(phone), u"8132224444"_s);

    form.setText(phone, u"(81)3222-4444"_s);  // the next row holds the laid-out number
    EXPECT_EQ(form.text(phone), u"(81)3222-4444"_s);
}

TEST(FieldRules, TextIsCutToTheFieldsLengthBeforeAndAfterItsRule) {
    Form form(u"UsrCongregacoes"_s);
    applyFieldRules(form, u"UsrCongregacoes"_s);
    form.setMaxLength(u"txtcidade"_s, 5);
    form.setText(u"txtcidade"_s, u"recife antigo"_s);
    EXPECT_EQ(form.text(u"txtcidade"_s), u"RECIF"_s);
    // ß grows into SS as it turns upper case: the result is cut again.
    form.setText(u"txtcidade"_s, u"ruaßß"_s);
    EXPECT_EQ(form.text(u"txtcidade"_s), u"RUASS"_s);
    // A length set later cuts what the field already holds.
    form.setMaxLength(u"txtcidade"_s, 3);
    EXPECT_EQ(form.text(u"txtcidade"_s), u"RUA"_s);
}

}  // namespace
}  // namespace velorina
