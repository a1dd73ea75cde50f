// The login screen's church panel: its fields take no more than the church row holds, and
// names of blanks only are refused like empty ones.
#include "app/church_quick_registration.h"
#include "app/form.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each row pairs a field with the limit it must carry: 248 plus the 7 characters of "IGREJA "
// makes 255, 243 plus the 12 of "PRESBITÉRIO " that presbytery() puts before its text also makes
// 255, and 248 plus the 7 of " SÍNODO" that synod() puts after makes 255 again.
TEST(ChurchQuickRegistration, FieldsTakeAtMostTheirColumnsLength) {
    Form form(u"UsrLogin"_s);
    ChurchQuickRegistration::openFields(form);
    const struct {
        QString field;
        int length;
    } rows[] = {
        {u"txtendereco"_s, 60},     {u"txtemail"_s, 60},   {u"txtCNPJ"_s, 60},
        {u"txtigreja"_s, 248},  // "IGREJA " goes before it in a 255-character column
        {u"txtpresbiterio"_s, 243}, {u"txtsinodo"_s, 248}, {u"DTPCadastro"_s, 0},
    };
    for (const auto& row : rows) {
        // The trace names the field in every failure message, since all rows share the same two
        // expectations.
        SCOPED_TRACE(row.field.toStdString());
        EXPECT_EQ(form[row.field].maxLength, row.length);
        // DTPCadastro's row expects a maxLength of 0 and gets no clipping check; each other field
        // is fed 5000 characters, far past every listed limit, and must keep exactly its limit,
        // e.g. txtigreja keeps 248.
        if (row.length > 0) {
            form.setText(row.field, QString(5000, u'x'));
            EXPECT_EQ(form.text(row.field).size(), row.length);
        }
    }
}

// Each field in turn must be refused with its own message, and the refusal must send focus back to
// that field.
TEST(ChurchQuickRegistration, RefusesBlankRequiredFields) {
    const struct {
        QString field;
        QString message;
    } rows[] = {
        {u"txtigreja"_s, u"Você deve informar o nome da Igreja!"_s},
        {u"txtcidade"_s, u"Você deve informar a Cidade!"_s},
        {u"CBUF"_s, u"Você deve informar o Estado (UF)!"_s},
        {u"txtemail"_s, u"Você deve informar o email!"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field.toStdString());
        // A fresh form for each row keeps the blank written for one row from lingering into the
        // next.
        Form form(u"UsrLogin"_s);
        ChurchQuickRegistration::openFields(form);
        // The date and every listed field are filled first, so the field under test is the only
        // blank one when the check runs.
        form.setText(u"DTPCadastro"_s, u"05/03/1990"_s);
        for (const auto& other : rows) {
            form.setText(other.field, u"X"_s);
        }
        // Spaces and a tab only: a name of blanks must be refused exactly as an empty one would
        // be.
        form.setText(row.field, u"  \t "_s);
        // An empty optional means the panel was accepted; a value carries the message to show and
        // the field to focus.
        const auto refusal = ChurchQuickRegistration::check(form);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, row.message);
        EXPECT_EQ(refusal->focus, row.field);
    }
}

// The words stored before the church's name and presbytery, and after the synod, are added
// only when the typed text does not already carry them, whatever their case and accents.
TEST(ChurchQuickRegistration, AddsItsWordOnlyWhenTheTextLacksIt) {
    using Rule = QString (*)(const QString&);
    // Each row runs one of the three static rules on typed text. The "IGREJAS UNIDAS" row shows
    // that only the whole first word counts, the synod rows show its word is accepted at either
    // end, and an empty text stays empty instead of becoming the word alone.
    const struct {
        const char* what;
        Rule rule;
        QString typed;
        QString stored;
    } rows[] = {
        {"plain name", &ChurchQuickRegistration::churchName, u"BETÂNIA"_s, u"IGREJA BETÂNIA"_s},
        {"name as the caption invites", &ChurchQuickRegistration::churchName,
         u"Igreja Presbiteriana Betânia"_s, u"Igreja Presbiteriana Betânia"_s},
        {"name in capitals", &ChurchQuickRegistration::churchName, u"IGREJA CENTRAL"_s,
         u"IGREJA CENTRAL"_s},
        {"a longer first word is not the word", &ChurchQuickRegistration::churchName,
         u"IGREJAS UNIDAS"_s, u"IGREJA IGREJAS UNIDAS"_s},
        {"plain presbytery", &ChurchQuickRegistration::presbytery, u"DO RECIFE"_s,
         u"PRESBITÉRIO DO RECIFE"_s},
        {"presbytery with its word", &ChurchQuickRegistration::presbytery,
         u"Presbitério do Recife"_s, u"Presbitério do Recife"_s},
        {"presbytery without the accent", &ChurchQuickRegistration::presbytery,
         u"PRESBITERIO SUL"_s, u"PRESBITERIO SUL"_s},
        {"empty presbytery", &ChurchQuickRegistration::presbytery, QString(), QString()},
        {"plain synod", &ChurchQuickRegistration::synod, u"PERNAMBUCO"_s, u"PERNAMBUCO SÍNODO"_s},
        {"synod with its word first", &ChurchQuickRegistration::synod, u"Sínodo Pernambuco"_s,
         u"Sínodo Pernambuco"_s},
        {"synod with its word last", &ChurchQuickRegistration::synod, u"SUL SINODO"_s,
         u"SUL SINODO"_s},
        {"empty synod", &ChurchQuickRegistration::synod, QString(), QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.rule(row.typed), row.stored);
    }
}

// A freshly opened panel reports nothing typed; writing into any one of four fields, the date
// picker and txtcep among them, must be enough to change that.
TEST(ChurchQuickRegistration, KnowsWhetherAnythingWasTyped) {
    Form form(u"UsrLogin"_s);
    ChurchQuickRegistration::openFields(form);
    EXPECT_FALSE(ChurchQuickRegistration::anythingTyped(form));
    for (const QString& field : {u"txtigreja"_s, u"txtsinodo"_s, u"txtcep"_s, u"DTPCadastro"_s}) {
        SCOPED_TRACE(field.toStdString());
        Form typed(u"UsrLogin"_s);
        ChurchQuickRegistration::openFields(typed);
        // The same date-like text goes into every field, so the result depends only on which field
        // was touched.
        typed.setText(field, u"12/03/1950"_s);
        EXPECT_TRUE(ChurchQuickRegistration::anythingTyped(typed));
    }
}

}  // namespace
}  // namespace velorina
