/*
 * Fills, checks and stores the login screen's church panel: openFields gives each field its
 * opening text and a length that fits its TbIgrejas column, check and anythingTyped read the form,
 * and store appends one TbIgrejas row. Two tables drive it: openingTexts for the texts fields
 * start with, plainSources for the columns copied straight from a field. The church name,
 * presbytery and synod are not in plainSources; churchName, presbytery and synod add the words
 * held in the kChurchWord, kPresbyteryWord and kSynodWord constants, found in the typed text by
 * sameWord.
 */
#include "app/church_quick_registration.h"

#include "app/form.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/text_compare.h"
#include "data/write_unit.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace velorina {
namespace {

// The date picker's opening text; check refuses it as a date, so a date must be picked before the
// church is stored.
const QString kDatePicker = QStringLiteral("DTPCadastro");
const QString kInvalidDate = QStringLiteral("01/01/1900");
const QString kChurchWord = QStringLiteral("IGREJA");
const QString kPresbyteryWord = QStringLiteral("PRESBITÉRIO");
const QString kSynodWord = QStringLiteral("SÍNODO");

// The same word whatever its case and accents.
bool sameWord(const QString& a, const QString& b) {
    // Only the base part of each text's order key is compared.
    return textOrderKey(a).base == textOrderKey(b).base;
}

QStringList wordsOf(const QString& text) {
    // Splits on any run of whitespace; with empty parts skipped, leading blanks give no empty
    // first word, so "  Igreja X" still begins with the word.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

bool beginsWithWord(const QString& text, const QString& word) {
    const QStringList words = wordsOf(text);
    // An empty or blank text has no words and so never begins with one.
    return !words.isEmpty() && sameWord(words.first(), word);
}

bool namesWord(const QString& text, const QString& word) {
    const QStringList words = wordsOf(text);
    return std::any_of(words.cbegin(), words.cend(),
                       [&](const QString& each) { return sameWord(each, word); });
}

// The fields with an opening text, and that text.
const std::vector<std::pair<QString, QString>>& openingTexts() {
    // Read by openFields to fill the fields and by anythingTyped to tell an untouched field from a
    // typed one, so an opening text changed here changes both.
    static const std::vector<std::pair<QString, QString>> openings{
        {QStringLiteral("txtnacional"), QStringLiteral("IGREJA PRESBITERIANA DO BRASIL")},
        {QStringLiteral("txtcep"), QStringLiteral("__.___-___")},
        {QStringLiteral("txtcep2"), QStringLiteral("__.___-___")},
        {QStringLiteral("txtddd"), QStringLiteral("(  )")},
        {QStringLiteral("txtfoneres"), QStringLiteral("____-____")},
        {QStringLiteral("txtcelular"), QStringLiteral("_____-____")},
        {QStringLiteral("txtCNPJ"), QStringLiteral("__.___.___/____-__")},
        {kDatePicker, kInvalidDate},
    };
    return openings;
}

// The stored columns written straight from a field, with their fields.
const std::vector<std::pair<QString, QString>>& plainSources() {
    // The order here is the order store writes the columns; openFields also sizes each listed
    // field by its column. DataOrganização takes the date picker's text as it stands.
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
    for (const auto& [field, text] : openingTexts()) {
        form.setText(field, text);
    }
    // No field takes more than its column holds; the name, presbytery and synod leave room
    // for the words stored before or after them.
    const QString table = QStringLiteral("TbIgrejas");
    for (const auto& [column, field] : plainSources()) {
        form.setMaxLength(field, columnLength(table, column));
    }
    const auto room = [&](const QString& column, const QString& word) {
        // Example: were the Igreja column 50 long, "IGREJA" takes 6, so the name field takes 50 -
        // 6 - 1 = 43 characters.
        return columnLength(table, column) - int(word.size()) - 1;  // the word and a blank
    };
    form.setMaxLength(QStringLiteral("txtigreja"), room(QStringLiteral("Igreja"), kChurchWord));
    form.setMaxLength(QStringLiteral("txtpresbiterio"),
                      room(QStringLiteral("Presbiterio"), kPresbyteryWord));
    // The synod word goes after the typed text, but the same word-and-blank room is kept.
    form.setMaxLength(QStringLiteral("txtsinodo"), room(QStringLiteral("Sinodo"), kSynodWord));
}

std::optional<ChurchQuickRegistration::Refusal> ChurchQuickRegistration::check(const Form& form) {
    // An exact match with the opening text: a picker left untouched is refused before any required
    // field is looked at.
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
        // The fields are checked in the listed order and the first empty one is returned, with the
        // field as the focus.
        if (form.text(field).trimmed().isEmpty()) {  // blanks only count as empty
            return Refusal{message, field};
        }
    }
    return std::nullopt;
}

bool ChurchQuickRegistration::anythingTyped(const Form& form) {
    const std::vector<std::pair<QString, QString>>& openings = openingTexts();
    // A field with no opening text is compared with an empty text.
    const auto opening = [&](const QString& field) {
        for (const auto& [name, text] : openings) {
            if (name == field) {
                return text;
            }
        }
        return QString();
    };
    QStringList fields{QStringLiteral("txtigreja"), QStringLiteral("txtpresbiterio"),
                       QStringLiteral("txtsinodo")};
    for (const auto& [column, field] : plainSources()) {
        fields << field;
    }
    return std::any_of(fields.cbegin(), fields.cend(), [&](const QString& field) {
        // Fields the form lacks are skipped; both sides are trimmed, so "__.___-___" left in
        // txtcep counts as untouched, while any other text counts as typed.
        return form.has(field) && form.text(field).trimmed() != opening(field).trimmed();
    });
}

// "Betânia" becomes "IGREJA Betânia"; "Igreja Presbiteriana Betânia" is kept as typed.
QString ChurchQuickRegistration::churchName(const QString& typed) {
    // An empty typed text becomes "IGREJA " with the blank.
    return beginsWithWord(typed, kChurchWord) ? typed : kChurchWord + u' ' + typed;
}

QString ChurchQuickRegistration::presbytery(const QString& typed) {
    // Unlike churchName, an empty or blank presbytery is kept as typed.
    if (typed.trimmed().isEmpty() || beginsWithWord(typed, kPresbyteryWord)) {
        return typed;
    }
    return kPresbyteryWord + u' ' + typed;
}

// "SUL" becomes "SUL SÍNODO"; a text that already names the synod ("Sínodo Sul") is kept.
QString ChurchQuickRegistration::synod(const QString& typed) {
    // namesWord looks at every word, so "Sul Sínodo Central" is kept too.
    if (typed.trimmed().isEmpty() || namesWord(typed, kSynodWord)) {
        return typed;
    }
    return typed + u' ' + kSynodWord;
}

void ChurchQuickRegistration::store(DataStore& store, const Form& form, const QDate& today) {
    // unit.commit() is reached only when every step before it returned without throwing.
    WriteUnit unit(store);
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
    // ano is the year of the day passed in, not of the date picked in the form.
    rs.setField(QStringLiteral("ano"), QString::number(today.year()));
    rs.update();
    unit.commit();
}

}  // namespace velorina
