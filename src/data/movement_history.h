#pragma once

#include <QString>

#include <vector>

namespace velorina {

class Connection;
class DataStore;

// The history of the members' movements: TBMovimentos holds one row per admission and per
// movement (profession of faith, transfer, exclusion, separate roll, exclusion from the
// separate roll, reactivation, death, discipline, restoration), written in the same unit of
// work as the member's row. The statistics count these rows.
namespace history {

inline const QString kTable = QStringLiteral("TBMovimentos");

// Tipo: what happened.
inline const QString kAdmission = QStringLiteral("ADMISSÃO");
inline const QString kProfession = QStringLiteral("PROFISSÃO DE FÉ");
inline const QString kTransfer = QStringLiteral("TRANSFERÊNCIA");
inline const QString kExclusion = QStringLiteral("EXCLUSÃO");
inline const QString kSeparateRoll = QStringLiteral("ROL EM SEPARADO");
inline const QString kExclusionFromSeparateRoll = QStringLiteral("EXCLUSÃO DO ROL EM SEPARADO");
inline const QString kReactivation = QStringLiteral("REATIVAÇÃO");
inline const QString kDeath = QStringLiteral("FALECIMENTO");
inline const QString kDiscipline = QStringLiteral("DISCIPLINA");
inline const QString kRestoration = QStringLiteral("RESTAURAÇÃO");

// Fonte: where the row came from. Rows written by the program when the movement was
// recorded carry kRecorded; rows taken from the dates the roll held, for members who had no
// admission row (a file from before the history, an imported roll), kFromRoll. The
// statistics count a member whose admission is taken from the roll as on the roll from
// before any date, as they count "JÁ ERA MEMBRO".
inline const QString kRecorded = QStringLiteral("MOVIMENTAÇÃO");
inline const QString kFromRoll = QStringLiteral("ROL");

// The member's form of admission when the roll was first typed in: not an admission.
inline const QString kAlreadyMember = QStringLiteral("JÁ ERA MEMBRO");

}  // namespace history

// One row of TBMovimentos.
struct HistoryRow {
    qint64 member = 0;    // CodigoMembro: the member's Codigo in TBMembros
    QString kind;         // Tipo
    QString form;         // Forma: the form of admission (admissions only)
    QString date;         // Data: dd/MM/yyyy
    QString minute;       // Ata
    QString year;         // Ano: the year the movement recorded
    QString church;       // Igreja: destination of a transfer, origin of an admission
    QString communicant;  // Comungante: "SIM"/"NÃO", the member's standing before it
    QString recorded;     // Registrado: when the row was written
    QString source;       // Fonte
};

// What the roll holds of one member: the columns a movement writes.
struct RollFacts {
    qint64 member = 0;
    QString formaAdmissao;
    QString dataAdmissao;
    QString dataCadastro;
    QString ataArrolamento;
    QString professo;
    QString dataProfesso;
    QString ataProfesso;
    QString ativo;
    QString transferido;
    QString dataTransferecia;
    QString ataTransferencia;
    QString destino;
    QString excluido;
    QString falecido;
    QString dataExclusao;
    QString ataExclusao;
    QString rolSeparado;
    QString dataRol;
    QString ataRol;
    QString disciplina;
    QString ataDisciplina;
    QString ano;
};

// The rows a member's roll dates give, in the order they happened as far as the roll tells:
// the admission (dated by the date of admission, else by the registration), a profession of
// faith made after it, a transfer, a placing on the separate roll, an exclusion (from the
// separate roll for its members), a death, a discipline still in force, and a reactivation
// when the member is active again after leaving (dated 31 December of the year the roll
// recorded, the roll keeping no date of it). Each row is marked as taken from the roll.
std::vector<HistoryRow> historyFromRoll(const RollFacts& member);

// Adds a row to TBMovimentos inside the unit of work open on store.
void insertHistoryRow(DataStore& store, const HistoryRow& row);

// Whether some member of the roll has no admission row in TBMovimentos. Reads only.
bool historyLacksAdmissions(Connection& connection);

// Gives every member who has no admission row the rows his roll dates tell, inside the unit
// of work open on connection: a member with no row at all gets every row historyFromRoll
// gives; a member with rows of movements recorded before any admission was, his admission
// only, his rows left as they are. The rows added are marked as taken from the roll and
// registered at recorded. Members with an admission row are not touched, so a second run
// adds nothing. Returns how many rows were added. Throws DbError.
int fillMissingHistory(Connection& connection, const QString& recorded);

}  // namespace velorina
