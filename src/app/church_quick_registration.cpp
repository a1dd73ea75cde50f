#include "app/church_quick_registration.h"

#include "app/form.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"

#include <utility>
#include <vector>

namespace velorina {
namespace {

const QString kDatePicker = QStringLiteral("DTPCadastro");
const QString kInvalidDate = QStringLiteral("01/01/1900");

// The stored columns written straight from a field, with their fields.
const std::vector<std::pair<QString, QString>>& plainSources() {
    static const std::vector<std::pair<QString, QString>> sources{
        {QStringLiteral("Nacional"), QStringLiteral("txtnacional")},
        {QStringLiteral("endereco"), QStringLiteral("txtendereco")},
        {QStringLiteral("num"), QStringLiteral("txtnum")},
        {QStringLiteral("complemento"), QStringLiteral("txtcomplemento")},
        {QStringLiteral("bairro"), QStringLiteral("txtbairro")},
        {QStringLiteral("CIDADE"), QStringLiteral("txtcidade")},
        {QStringLiteral("UF"), QStringLiteral("CBUF")},
        {QStringLiteral("cep"), QStringLiteral("txtcep")},
        {QStringLiteral("cp"), QStringLiteral("txtcp")},
        {QStringLiteral("cep2"), QStringLiteral("txtcep2")},
        {QStringLiteral("DDD"), QStringLiteral("txtddd")},
        {QStringLiteral("foneresidencial"), QStringLiteral("txtfoneres")},
        {QStringLiteral("fonecelular"), QStringLiteral("txtcelular")},
        {QStringLiteral("Email"), QStringLiteral("txtemail")},
        {QStringLiteral("DataOrganização"), kDatePicker},
        {QStringLiteral("ordem"), QStringLiteral("txtOrdem")},
        {QStringLiteral("cnpj"), QStringLiteral("txtCNPJ")},
        {QStringLiteral("homepage"), QStringLiteral("txtHomePage")},
    };
    return sources;
}

}  // namespace

void ChurchQuickRegistration::openFields(Form& form) {
    const std::vector<std::pair<QString, QString>> openings{
        {QStringLiteral("txtnacional"), QStringLiteral("IGREJA PRESBITERIANA DO BRASIL")},
        {QStringLiteral("txtcep"), QStringLiteral("__.___-___")},
        {QStringLiteral("txtcep2"), QStringLiteral("__.___-___")},
        {QStringLiteral("txtddd"), QStringLiteral("(  )")},
        {QStringLiteral("txtfoneres"), QStringLiteral("____-____")},
        {QStringLiteral("txtcelular"), QStringLiteral("_____-____")},
        {QStringLiteral("txtCNPJ"), QStringLiteral("__.___.___/____-__")},
        {kDatePicker, kInvalidDate},
    };
    for (const auto& [field, text] : openings) {
        form.setText(field, text);
    }
    // No field takes more than its column holds; the name, presbytery and synod leave room
    // for the words stored before or after them.
    const QString table = QStringLiteral("TbIgrejas");
    for (const auto& [column, field] : plainSources()) {
        form.setMaxLength(field, columnLength(table, column));
    }
    form.setMaxLength(QStringLiteral("txtigreja"),
                      columnLength(table, u"Igreja") - int(churchName(QString()).size()));
    form.setMaxLength(QStringLiteral("txtpresbiterio"),
                      columnLength(table, u"Presbiterio") - int(presbytery(QString()).size()));
    form.setMaxLength(QStringLiteral("txtsinodo"),
                      columnLength(table, u"Sinodo") - int(QStringLiteral(" SÍNODO").size()));
}

std::optional<ChurchQuickRegistration::Refusal> ChurchQuickRegistration::check(const Form& form) {
    if (form.text(kDatePicker) == kInvalidDate) {
        return Refusal{QStringLiteral("Data do cadastro inválida!"), QString()};
    }
    const std::vector<std::pair<QString, QString>> required{
        {QStringLiteral("txtigreja"), QStringLiteral("Você deve informar o nome da Igreja!")},
        {QStringLiteral("txtcidade"), QStringLiteral("Você deve informar a Cidade!")},
        {QStringLiteral("CBUF"), QStringLiteral("Você deve informar o Estado (UF)!")},
        {QStringLiteral("txtemail"), QStringLiteral("Você deve informar o email!")},
    };
    for (const auto& [field, message] : required) {
        if (form.text(field).trimmed().isEmpty()) {  // blanks only count as empty
            return Refusal{message, field};
        }
    }
    return std::nullopt;
}

QString ChurchQuickRegistration::churchName(const QString& typed) {
    return QStringLiteral("IGREJA ") + typed;
}

QString ChurchQuickRegistration::presbytery(const QString& typed) {
    return QStringLiteral("PRESBITÉRIO ") + typed;
}

// "SUL" becomes "SUL SÍNODO". An empty field stays empty, and a text that already names
// the synod ("SÍNODO SUL") is kept as typed, so the word is never doubled.
QString ChurchQuickRegistration::synod(const QString& typed) {
    if (typed.isEmpty() || typed.contains(QStringLiteral("SÍNODO"), Qt::CaseInsensitive)) {
        return typed;
    }
    return typed + QStringLiteral(" SÍNODO");
}

void ChurchQuickRegistration::store(DataStore& store, const Form& form, const QDate& today) {
    store.AbreDB();
    store.openRecordSet(QStringLiteral("select * from TbIgrejas"), CursorUse::Lookup);
    RecordSet& rs = store.rs();
    rs.addNew();
    rs.setField(QStringLiteral("Igreja"), churchName(form.text(QStringLiteral("txtigreja"))));
    rs.setField(QStringLiteral("Presbiterio"),
                presbytery(form.text(QStringLiteral("txtpresbiterio"))));
    rs.setField(QStringLiteral("Sinodo"), synod(form.text(QStringLiteral("txtsinodo"))));
    for (const auto& [column, field] : plainSources()) {
        rs.setField(column, form.text(field));
    }
    rs.setField(QStringLiteral("ano"), QString::number(today.year()));
    rs.update();
    store.FechaDB();
}

}  // namespace velorina
