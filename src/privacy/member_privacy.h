#pragma once

#include "app/database_compaction.h"
#include "reports/report_rows.h"

#include <QDate>
#include <QJsonDocument>
#include <QString>

#include <optional>
#include <vector>

namespace velorina {

class DataStore;
struct ReportDesigner;

// What the register holds about one member, for handing it to the member (LGPD): every
// column of the member's row, the history of the member's movements, the member's officer,
// internal society and Sunday-school records, each value beside a plain Portuguese label.
struct StoredValue {
    QString column;  // the column's name as stored
    QString label;   // what it holds, in plain words
    QString value;   // the stored text
};
using StoredRecord = std::vector<StoredValue>;

struct MemberDossier {
    qint64 code = 0;
    StoredRecord member;                  // the row of TBMembros, in column order
    std::vector<StoredRecord> history;    // TBMovimentos rows, in the order they were written
    std::vector<StoredRecord> offices;    // TBOficiais rows tied to the member by code
    std::vector<StoredRecord> societies;  // TBSociedadeMembros rows of the member
    std::vector<StoredRecord> boards;     // TBSociedadeDiretoria rows naming the member
    std::vector<StoredRecord> school;     // TBEDAlunos rows tied to the member
    std::vector<StoredRecord> consent;    // TBConsentimentos: may the church send messages
    std::vector<StoredRecord> messages;   // TBEnvios: each message sent to the member
    QByteArray photo;                     // the member's photo (JPEG); empty when none
    bool photoConsent = false;            // "Autoriza o uso da imagem"
    QDate photoConsentDate;
    // The minutes that cite the member, list him present or name him: body, number, date,
    // and the text only where it names him.
    std::vector<StoredRecord> minutes;
    QString name() const;
};

// The plain label of a stored column (the column's own name when it has none).
QString storedColumnLabel(const QString& column);

// Reads everything above in one unit of work; nothing when no member has that code.
std::optional<MemberDossier> readMemberDossier(DataStore& store, qint64 code);

// The file handed over: the member's name, the day it was made and the parts above, every
// value with its column and label; the photo's consent, and the name of the photo's file
// (photoFileName, handed over beside it) when there is a photo.
QJsonDocument dossierJson(const MemberDossier& dossier, const QDate& made,
                          const QString& photoFileName = {});
// The name of the photo's file handed over beside the file at jsonPath: "<name>-foto.jpg".
QString dossierPhotoPath(const QString& jsonPath);

// The printout's rows for TBRelDados: the church header, the title and, part by part,
// one line per stored value (its label and the value).
std::vector<StagingRow> dossierReportRows(const ChurchHeader& header, const MemberDossier& dossier);
const ReportDesigner& designerDRDadosMembro();

// The name an anonymised member is left with.
inline const QString kAnonymisedName = QStringLiteral("MEMBRO ANONIMIZADO");

// The columns of a member's row that anonymising keeps: the key, the roll number, sex,
// standing, place, admission and the dates and minutes of the movements (the roll and the
// yearly statistics are counted from them). Every other column is personal and is emptied.
const QStringList& columnsKeptOnAnonymising();

enum class AnonymiseOutcome {
    Done,
    NotFound,
    Active,  // only a member no longer on the active roll may be anonymised
    AlreadyAnonymised,
};

struct AnonymiseResult {
    AnonymiseOutcome outcome = AnonymiseOutcome::NotFound;
    // Council or board positions that hold the member's name but could belong to a
    // namesake, and so were left as they were.
    bool namesakePositionsLeft = false;
    // Whether what the engine kept of the former values outside the rows (free space in the
    // file, dead rows on the server) was taken out, or waits for the other copies.
    Compaction leftovers;
};

// Erases the personal data of a member who left the active roll, in one unit of work: the
// member's row keeps only columnsKeptOnAnonymising() (the name becomes kAnonymisedName),
// the officer records tied to the member take that name too, the member's photo and consent
// are deleted, the council and board
// positions holding the member's name take it when no other member bears that name, every
// staging table of the reports is emptied (they hold copies of printed names), and the
// erasure is recorded in TBAnonimizacoes with the day and the user. Movements keep their
// kinds, dates, minutes and churches. The minutes' texts, presidents, secretaries and
// presence take that name where they name the member, when no other member bears the name.
// The consent to messages is taken out; the log of the messages sent keeps each row's
// channel, time and result (so the counts stay) without the address, subject or detail.
// When anything fails nothing is kept and the error is thrown. Once that is committed, the
// former values are taken out of the space the engine freed (removeErasedLeftovers).
AnonymiseResult anonymiseMember(DataStore& store, qint64 code, const QString& user,
                                const QDate& today);

}  // namespace velorina
