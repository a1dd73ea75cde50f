#pragma once

#include "reports/report_rows.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

namespace velorina {

class DataStore;
class Prompt;
class ReportViewer;
struct ReportDesigner;

// The church's letters and certificates: a stored wording with fields in braces, filled
// with one member's facts and printed under the church's header, with the lines for the
// signatures of the council's clerk and of the pastor.
enum class DocumentKind { TransferLetter, BaptismCertificate, ProfessionCertificate };

struct DocumentInfo {
    DocumentKind kind;
    QString title;  // the printed caption, and the document's name in TBTextos
    QString defaultText;
    const ReportDesigner& designer;
};

const std::vector<DocumentInfo>& documentKinds();
const DocumentInfo& documentInfo(DocumentKind kind);

// The fields a wording may use, each with what it stands for, in the order the editor
// lists them.
struct DocumentField {
    QString name;  // without braces: "membro"
    QString meaning;
};
const std::vector<DocumentField>& documentFields();

// Replaces every "{name}" of text whose name is in values with its value, as plain text and
// in one pass (a value is never read for fields again). A name not in values, or a brace
// that opens no field, stays as written.
QString fillFields(const QString& text, const std::map<QString, QString>& values);

// The "{name}" fields of text that are not documentFields(), each once, in text order.
QStringList unknownFields(const QString& text);

// "15 de março de 2026"; a text that is no date stays as it is.
QString dateInWords(const QString& shortDate);

// The wording kept for a document, or its default when none is kept (or it is blank).
QString documentText(DataStore& store, DocumentKind kind);
// Keeps a wording for the document, replacing the one kept before.
void saveDocumentText(DataStore& store, DocumentKind kind, const QString& text);

// The values of the fields for one member's document, or the reason it cannot be made
// (the member has no such date, or has not been transferred).
struct DocumentValues {
    QString refusal;
    std::map<QString, QString> values;
};
DocumentValues documentValues(DataStore& store, DocumentKind kind, qint64 member,
                              const QDate& today);

// The printed lines: the church header, the wording in lines no wider than widthMm
// (a blank line between paragraphs), then the two signature lines side by side.
std::vector<StagingRow> documentRows(const ChurchHeader& header, const QString& filledText,
                                     double widthMm = 174);

// Fills, stages (TBRelCarta) and shows a member's document; says why not instead when the
// member lacks what it needs. True when it was shown.
bool printMemberDocument(DataStore& store, Prompt& prompt, ReportViewer& viewer, DocumentKind kind,
                         qint64 member, const QDate& today);

}  // namespace velorina
