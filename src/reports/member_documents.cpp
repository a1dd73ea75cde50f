/*
 * Produces a member's transfer letter, baptism certificate or profession certificate. The wording
 * of each kind is read from TBTextos, or its built-in default is used, and its "{name}" fields are
 * filled from the member's row and the church's row by documentValues and fillFields. documentRows
 * then wraps the filled text into printed lines under the church header. printMemberDocument runs
 * these steps in that order, stores the lines in the TBRelCarta staging table and hands them to
 * the report viewer with the kind's designer. Each reading function opens and closes the database
 * itself with AbreDB and FechaDB.
 */
#include "reports/member_documents.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/write_unit.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"

namespace velorina {
namespace {

const QString kTextTable = QStringLiteral("TBTextos");
const QString kStagingTable = QStringLiteral("TBRelCarta");
// The staging table's two text columns: the text rows fill only Texto, and the signature rows fill
// both.
const QStringList kStagingColumns{QStringLiteral("Texto"), QStringLiteral("Texto2")};
// Compared with the trimmed Transferido column, case-sensitively.
const QString kYes = QStringLiteral("SIM");

// A letter prints its own caption and no page footer but the rule: its date is in the text.
ReportDesigner letterDesigner(const QString& name, const QString& caption, const QString& file) {
    // Two 90 mm columns: the text takes the first one, and only the signature rows use both.
    return ReportDesigner{
        .name = name,
        .table = kStagingTable,
        .caption = caption,
        .headerRules = 2,
        .columns = {{QStringLiteral("Texto"), 90}, {QStringLiteral("Texto2"), 90}},
        .footerDate = false,
        .footerPageNumber = false,
        .repeatCaptions = false,
        .fileName = file};
}

const ReportDesigner& transferDesigner() {
    // Each designer is built once, on first use, and the returned reference stays valid for the
    // rest of the program.
    static const ReportDesigner designer = letterDesigner(QStringLiteral("DRCartaTransferencia"),
                                                          QStringLiteral("CARTA DE TRANSFERÊNCIA"),
                                                          QStringLiteral("carta-de-transferencia"));
    return designer;
}

const ReportDesigner& baptismDesigner() {
    static const ReportDesigner designer = letterDesigner(QStringLiteral("DRCertificadoBatismo"),
                                                          QStringLiteral("CERTIFICADO DE BATISMO"),
                                                          QStringLiteral("certificado-de-batismo"));
    return designer;
}

const ReportDesigner& professionDesigner() {
    static const ReportDesigner designer = letterDesigner(
        QStringLiteral("DRCertificadoProfissao"), QStringLiteral("CERTIFICADO DE PROFISSÃO DE FÉ"),
        QStringLiteral("certificado-de-profissao-de-fe"));
    return designer;
}

// Fields in braces are replaced by fillFields with the values documentValues gives; other text is
// printed as it stands, and each "\n" ends a paragraph.
const QString kTransferText = QStringLiteral(
    "À {igreja_destino}\n"
    "\n"
    "Amados irmãos em Cristo,\n"
    "\n"
    "O Conselho da {igreja}, reunido em {data} (ata nº {ata}), concedeu a {membro}, membro "
    "desta igreja (rol nº {rol}), carta de transferência para essa amada igreja.\n"
    "\n"
    "Certificamos que {irmao} {membro} está em plena comunhão com esta igreja e rogamos que {o} "
    "recebam em sua comunhão, no amor de nosso Senhor Jesus Cristo. Pedimos a gentileza de nos "
    "comunicarem o seu recebimento.\n"
    "\n"
    "Saudações fraternas em Cristo.\n"
    "\n"
    "{cidade}, {hoje}.");

const QString kBaptismText = QStringLiteral(
    "Certificamos, para os devidos fins, que {irmao} {membro} recebeu o sacramento do Batismo, "
    "em nome do Pai, do Filho e do Espírito Santo, na {igreja}, em {data_extenso}, conforme "
    "consta da ata nº {ata} do Conselho desta igreja.\n"
    "\n"
    "\"Ide, portanto, fazei discípulos de todas as nações, batizando-os em nome do Pai, e do "
    "Filho, e do Espírito Santo.\" (Mateus 28.19)\n"
    "\n"
    "{cidade}, {hoje}.");

const QString kProfessionText = QStringLiteral(
    "Certificamos, para os devidos fins, que {irmao} {membro}, tendo feito pública profissão de "
    "fé em nosso Senhor Jesus Cristo perante o Conselho e a congregação, passou a fazer parte "
    "do rol de membros comungantes da {igreja} em {data_extenso}, conforme consta da ata nº "
    "{ata} do Conselho desta igreja.\n"
    "\n"
    "\"Se, com a tua boca, confessares Jesus como Senhor e, em teu coração, creres que Deus o "
    "ressuscitou dentre os mortos, serás salvo.\" (Romanos 10.9)\n"
    "\n"
    "{cidade}, {hoje}.");

bool isFieldCharacter(QChar c) {
    // Only ASCII letters, digits and underscore can make up a field name; any other character ends
    // the name.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// The facts of a member that the documents use, read by code.
struct MemberRow {
    bool found = false;
    std::map<QString, QString> columns;
    QString operator[](const char16_t* column) const {
        // readMember stores names lowercased, so lookups ignore case; a missing column gives an
        // empty text, and present values are trimmed.
        const auto it = columns.find(QString::fromUtf16(column).toLower());
        return it == columns.end() ? QString() : it->second.trimmed();
    }
};

MemberRow readMember(DataStore& store, qint64 member) {
    MemberRow row;
    store.AbreDB();
    // With no member of that code, found stays false and columns stays empty.
    store.openRecordSet(QStringLiteral("Select * from TBMembros where Codigo = ?"), CursorUse::List,
                        {member});
    RecordSet& rs = store.rs();
    if (!rs.eof()) {
        row.found = true;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            // Every column of the row is kept as text, under its lowercased name.
            row.columns[rs.fieldName(i).toLower()] = rs.text(i);
        }
    }
    store.FechaDB();
    return row;
}

struct Church {
    ChurchHeader header;
    QString city;
    QString state;
};

Church readChurch(DataStore& store) {
    Church church;
    store.AbreDB();
    // Only the first church row is read; with none, the header, city and state stay empty.
    store.openRecordSet(QStringLiteral("Select * from TbIgrejas"), CursorUse::List);
    RecordSet& rs = store.rs();
    if (!rs.eof()) {
        church.header = {rs.text(QStringLiteral("Nacional")), rs.text(QStringLiteral("Sinodo")),
                         rs.text(QStringLiteral("Presbiterio")), rs.text(QStringLiteral("Igreja"))};
        church.city = rs.text(QStringLiteral("cidade")).trimmed();
        church.state = rs.text(QStringLiteral("uf")).trimmed();
    }
    store.FechaDB();
    return church;
}

const QStringList kMonthsInWords{
    QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
    QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
    QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
    QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};

// How wide a text prints in the report's detail font, in millimetres, reckoned generously
// per character (capitals and digits are wider than small letters), so that a line
// reckoned to fit is never cut short on the page.
double printedWidthMm(QStringView text) {
    double width = 0;
    for (const QChar c : text) {
        // Example: "Ana" counts 2.3 + 1.8 + 1.8 = 5.9 mm.
        width += c.isSpace()    ? 1.0
                 : c.isUpper()  ? 2.3
                 : c.isDigit()  ? 2.0
                 : c.isLetter() ? 1.8
                                : 1.3;
    }
    return width;
}

// Lines no wider than widthMm, broken between words; a longer word stands alone.
QStringList wrapParagraph(const QString& paragraph, double widthMm) {
    QStringList lines;
    QString line;
    // SkipEmptyParts merges runs of spaces, so the lines carry single spaces between words.
    for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // The width test is skipped while the line is empty, which is how a word wider than
        // widthMm gets a line of its own.
        if (!line.isEmpty() && printedWidthMm(longer) > widthMm) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is always added, so an empty paragraph gives one empty line and keeps the
    // blank line between paragraphs.
    lines << line;
    return lines;
}

}  // namespace

const std::vector<DocumentInfo>& documentKinds() {
    static const std::vector<DocumentInfo> kinds{
        {DocumentKind::TransferLetter, QStringLiteral("CARTA DE TRANSFERÊNCIA"), kTransferText,
         transferDesigner()},
        {DocumentKind::BaptismCertificate, QStringLiteral("CERTIFICADO DE BATISMO"), kBaptismText,
         baptismDesigner()},
        {DocumentKind::ProfessionCertificate, QStringLiteral("CERTIFICADO DE PROFISSÃO DE FÉ"),
         kProfessionText, professionDesigner()},
    };
    return kinds;
}

const DocumentInfo& documentInfo(DocumentKind kind) {
    // A kind not in the list falls back to the first entry, the transfer letter.
    for (const DocumentInfo& info : documentKinds()) {
        if (info.kind == kind) {
            return info;
        }
    }
    return documentKinds().front();
}

const std::vector<DocumentField>& documentFields() {
    // These names are the fields unknownFields accepts; the second text describes each field to
    // the user.
    static const std::vector<DocumentField> fields{
        {QStringLiteral("membro"), QStringLiteral("nome do membro")},
        {QStringLiteral("irmao"), QStringLiteral("\"o irmão\" ou \"a irmã\", pelo sexo")},
        {QStringLiteral("o"), QStringLiteral("\"o\" ou \"a\", pelo sexo")},
        {QStringLiteral("rol"), QStringLiteral("número do registro no rol")},
        {QStringLiteral("data"), QStringLiteral("data do ato (dd/mm/aaaa)")},
        {QStringLiteral("data_extenso"), QStringLiteral("data do ato por extenso")},
        {QStringLiteral("ata"), QStringLiteral("número da ata do ato")},
        {QStringLiteral("igreja_destino"), QStringLiteral("igreja para onde foi transferido")},
        {QStringLiteral("igreja"), QStringLiteral("nome da igreja")},
        {QStringLiteral("cidade"), QStringLiteral("cidade da igreja")},
        {QStringLiteral("uf"), QStringLiteral("estado da igreja")},
        {QStringLiteral("presbiterio"), QStringLiteral("presbitério")},
        {QStringLiteral("hoje"), QStringLiteral("data de hoje por extenso")},
    };
    return fields;
}

QString fillFields(const QString& text, const std::map<QString, QString>& values) {
    QString filled;
    filled.reserve(text.size());
    qsizetype at = 0;
    // Scans once, left to right; replaced values are not scanned again, so braces inside a value
    // are printed as they are.
    while (at < text.size()) {
        if (text.at(at) == u'{') {
            qsizetype end = at + 1;
            while (end < text.size() && isFieldCharacter(text.at(end))) {
                ++end;
            }
            // A replacement needs at least one name character with a closing brace right after
            // them. "{membro}" with membro = "Ana" gives "Ana", while "{x y}" and an unknown
            // "{nome}" are copied as written.
            if (end < text.size() && text.at(end) == u'}' && end > at + 1) {
                const auto value = values.find(text.mid(at + 1, end - at - 1));
                if (value != values.end()) {
                    filled += value->second;
                    at = end + 1;
                    continue;
                }
            }
        }
        // On any non-match only the opening brace is copied and scanning resumes right after it,
        // so in "{ {membro}" the inner field is still replaced.
        filled += text.at(at);
        ++at;
    }
    return filled;
}

QStringList unknownFields(const QString& text) {
    // The values are unused: the map serves only as a set of known names.
    std::map<QString, QString> known;
    for (const DocumentField& field : documentFields()) {
        known[field.name] = QString();
    }
    QStringList unknown;
    qsizetype at = text.indexOf(u'{');
    while (at >= 0) {
        // An opening brace with no closing brace after it ends the search.
        const qsizetype end = text.indexOf(u'}', at + 1);
        if (end < 0) {
            break;
        }
        const QString name = text.mid(at + 1, end - at - 1);
        const QString field = u'{' + name + u'}';
        // Each unknown field is reported once, with its braces, in the order first met. A name
        // holding another "{" is passed over: in "{a {membro}" only "{membro}" is then checked,
        // and it is known.
        if (!known.contains(name) && !name.contains(u'{') && !unknown.contains(field)) {
            unknown << field;
        }
        // The search goes on from just after the opening brace, not after the closing one, which
        // is what lets an inner brace be examined.
        at = text.indexOf(u'{', at + 1);
    }
    return unknown;
}

QString dateInWords(const QString& shortDate) {
    // An unparsable date is returned trimmed but otherwise unchanged, so the document still shows
    // what was recorded.
    const QDate date = parseShortDate(shortDate.trimmed());
    if (!date.isValid()) {
        return shortDate.trimmed();
    }
    // The day has no leading zero and the month is taken from kMonthsInWords at month − 1; day 5
    // of month 3 reads "5 de março de" followed by the year.
    return QString::number(date.day()) + QStringLiteral(" de ") +
           kMonthsInWords.at(date.month() - 1) + QStringLiteral(" de ") +
           QString::number(date.year());
}

QString documentText(DataStore& store, DocumentKind kind) {
    const DocumentInfo& info = documentInfo(kind);
    QString text;
    store.AbreDB();
    // The wording is looked up by the kind's title, the same key saveDocumentText writes under.
    store.openRecordSet(QStringLiteral("Select * from TBTextos where Documento = ?"),
                        CursorUse::List, {info.title});
    if (!store.rs().eof()) {
        text = store.rs().text(QStringLiteral("Texto"));
    }
    store.FechaDB();
    // A missing row, or a stored text that is blank after trimming, gives the built-in wording; a
    // stored text is returned untrimmed.
    return text.trimmed().isEmpty() ? info.defaultText : text;
}

void saveDocumentText(DataStore& store, DocumentKind kind, const QString& text) {
    const DocumentInfo& info = documentInfo(kind);
    // The Lookup cursor and the writes run inside the WriteUnit, and the change is kept on its
    // commit.
    WriteUnit unit(store);
    store.openRecordSet(QStringLiteral("Select * from TBTextos where Documento = ?"),
                        CursorUse::Lookup, {info.title});
    RecordSet& rs = store.rs();
    // With no row for the title yet, one is added with the title as its key; otherwise the row
    // found is overwritten.
    if (rs.eof()) {
        rs.addNew();
        rs.setField(QStringLiteral("Documento"), info.title);
    }
    rs.setField(QStringLiteral("Texto"), text);
    rs.update();
    unit.commit();
}

DocumentValues documentValues(DataStore& store, DocumentKind kind, qint64 member,
                              const QDate& today) {
    const MemberRow row = readMember(store, member);
    DocumentValues result;
    // A missing member gives only the refusal; values stays empty.
    if (!row.found) {
        result.refusal = QStringLiteral("Escolha o membro na lista.");
        return result;
    }
    const QString name = row[u"Membro"];
    // Uppercased so the form of admission matches the capital texts below, whatever case it was
    // stored in.
    const QString form = row[u"FormaAdmissao"].toUpper();
    QString date;
    QString minute;
    switch (kind) {
        case DocumentKind::TransferLetter:
            // A transfer needs both the "SIM" flag and a transfer date; the minute may be empty.
            if (row[u"Transferido"] != kYes || row[u"DataTransferecia"].isEmpty()) {
                result.refusal = QStringLiteral("Não há transferência registrada para ") + name +
                                 QStringLiteral(".");
                return result;
            }
            date = row[u"DataTransferecia"];
            minute = row[u"AtaTransferencia"];
            break;
        case DocumentKind::BaptismCertificate:
            // Baptised here: admitted by baptism (a child, or an adult with the profession).
            if (!form.contains(QStringLiteral("BATISMO")) || row[u"DataAdmissao"].isEmpty()) {
                result.refusal = QStringLiteral("Não há data de batismo registrada para ") + name +
                                 QStringLiteral(
                                     ". O batismo é o da admissão por \"BATISMO\" ou por "
                                     "\"PROFISSÃO DE FÉ E BATISMO\".");
                return result;
            }
            date = row[u"DataAdmissao"];
            minute = row[u"AtaArrolamento"];
            break;
        case DocumentKind::ProfessionCertificate:
            // A recorded profession date wins; otherwise an admission whose form begins with
            // "PROFISSÃO DE FÉ", alone or with baptism, supplies the date and the admission
            // minute.
            if (!row[u"DataProfesso"].isEmpty()) {
                date = row[u"DataProfesso"];
                minute = row[u"AtaProfesso"];
            } else if (form.startsWith(QStringLiteral("PROFISSÃO DE FÉ")) &&
                       !row[u"DataAdmissao"].isEmpty()) {
                date = row[u"DataAdmissao"];
                minute = row[u"AtaArrolamento"];
            } else {
                result.refusal = QStringLiteral("Não há data de profissão de fé registrada para ") +
                                 name + QStringLiteral(".");
                return result;
            }
            break;
    }
    // The church is read only after the member has passed the checks.
    const Church church = readChurch(store);
    const QString sex = row[u"Sexo"].toUpper();
    // Anything but "M" or "F", an empty sex included, gives the combined forms such as "o(a)
    // irmão(ã)".
    const bool male = sex == u"M";
    const bool female = sex == u"F";
    // Each field in documentFields gets a value here, possibly empty; hoje turns today into the
    // short form first, so it goes through the same dateInWords as the date of the act.
    result.values = {
        {QStringLiteral("membro"), name},
        {QStringLiteral("irmao"), male     ? QStringLiteral("o irmão")
                                  : female ? QStringLiteral("a irmã")
                                           : QStringLiteral("o(a) irmão(ã)")},
        {QStringLiteral("o"), male     ? QStringLiteral("o")
                              : female ? QStringLiteral("a")
                                       : QStringLiteral("o(a)")},
        {QStringLiteral("rol"), row[u"registro"]},
        {QStringLiteral("data"), date},
        {QStringLiteral("data_extenso"), dateInWords(date)},
        {QStringLiteral("ata"), minute},
        {QStringLiteral("igreja_destino"), row[u"Destino"]},
        {QStringLiteral("igreja"), church.header.igreja.trimmed()},
        {QStringLiteral("cidade"), church.city},
        {QStringLiteral("uf"), church.state},
        {QStringLiteral("presbiterio"), church.header.presbiterio.trimmed()},
        {QStringLiteral("hoje"), dateInWords(formatShortDate(today))},
    };
    return result;
}

std::vector<StagingRow> documentRows(const ChurchHeader& header, const QString& filledText,
                                     double widthMm) {
    // The church header as in the lists, then two blank rows before the text.
    std::vector<StagingRow> rows{{QString()},          {header.nacional}, {header.sinodo},
                                 {header.presbiterio}, {header.igreja},   {QString()},
                                 {QString()}};
    QStringList paragraphs = filledText.split(u'\n');
    // Trailing blank paragraphs are dropped so the signature block follows the text directly;
    // blank paragraphs inside the text stay as blank rows.
    while (!paragraphs.isEmpty() && paragraphs.last().trimmed().isEmpty()) {
        paragraphs.removeLast();
    }
    for (const QString& paragraph : paragraphs) {
        for (const QString& line : wrapParagraph(paragraph, widthMm)) {
            rows.push_back({line});
        }
    }
    // Four blank rows leave room to sign above the two underscore lines.
    for (int i = 0; i < 4; ++i) {
        rows.push_back({QString()});
    }
    rows.push_back({underscores(36), underscores(36)});
    rows.push_back({QStringLiteral("Secretário do Conselho"), QStringLiteral("Pastor")});
    return rows;
}

bool printMemberDocument(DataStore& store, Prompt& prompt, ReportViewer& viewer, DocumentKind kind,
                         qint64 member, const QDate& today) {
    // An older file gets the tables of the wordings and of the printed lines first.
    SchemaUpgrade(store).AtualizaDocumentos();
    const DocumentValues values = documentValues(store, kind, member, today);
    // A refusal is shown as information, and nothing is staged or shown.
    if (!values.refusal.isEmpty()) {
        prompt.tell(values.refusal, MessageIcon::Information);
        return false;
    }
    const DocumentInfo& info = documentInfo(kind);
    const QString text = fillFields(documentText(store, kind), values.values);
    // The rows stay with this station: nothing is written to the database.
    replaceStagingRows(store, kStagingTable, kStagingColumns,
                       documentRows(readChurch(store).header, text));
    // The viewer gets the rows as read back from the staging table, not the vector built above.
    viewer.showReport(info.designer, readStagingRows(store, kStagingTable, kStagingColumns));
    return true;
}

}  // namespace velorina
