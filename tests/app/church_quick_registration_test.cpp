// The login screen's church panel: its fields take no more than the church row holds, and
// names of blanks only are refused like empty ones.
#include "app/church_quick_registration.h"
#include "app/form.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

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
        SCOPED_TRACE(row.field.toStdString());
        EXPECT_EQ(form[row.field].maxLength, row.length);
        if (row.length > 0) {
            form.setText(row.field, QString(5000, u'x'));
            EXPECT_EQ(form.text(row.field).size(), row.length);
        }
    }
}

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
        Form form(u"UsrLogin"_s);
        ChurchQuickRegistration::openFields(form);
        form.setText(u"DTPCadastro"_s, u"05/03/1990"_s);
        for (const auto& other : rows) {
            form.setText(other.field, u"X"_s);
        }
        form.setText(row.field, u"  \t "_s);
        const auto refusal = ChurchQuickRegistration::check(form);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, row.message);
        EXPECT_EQ(refusal->focus, row.field);
    }
}

}  // namespace
}  // namespace velorina
