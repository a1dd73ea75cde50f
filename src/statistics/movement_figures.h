#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace velorina {

class DataStore;

// What the statistics need of one member's row of TBMembros, as stored.
struct MemberFacts {
    QString sexo;              // Sexo: "M" or "F"
    QString professo;          // Professo: "SIM" communicant
    QString dataCadastro;      // registration date
    QString dataProfesso;      // profession of faith date
    QString transferido;       // "SIM" after a transfer out
    QString dataTransferecia;  // transfer date
    QString excluido;          // "SIM" after an exclusion or a death
    QString falecido;          // "1" deceased
    QString dataExclusao;      // DataExclusão: date of the exclusion or of the death
};

// What the statistics need of one officer's row of TBOficiais.
struct OfficerFacts {
    QString membro;
    QString dataInvestidura;
};

// A stored date: dd/mm/yyyy (one-digit day and month accepted) or yyyy-mm-dd, a time after
// it ignored. An invalid date for anything else.
QDate dateOfText(const QString& text);

// The figures of a year that the movements recorded in the database give, by field of the
// statistics sheet:
// - communicant admissions by profession of faith (DataProfesso in the year), which are also
//   the non-communicants' eliminations by profession of faith;
// - admissions by transfer: members registered in the year (dataCadastro), communicant when
//   Professo is "SIM" and no profession of faith was recorded since the registration;
// - eliminations by transfer (Transferido "SIM", DataTransferecia in the year), by death
//   (falecido "1", DataExclusão in the year) and by exclusion (excluido "SIM", not
//   deceased, DataExclusão in the year), communicant or not by Professo;
// each split by Sexo ("M" or "F"; a member with neither is not counted); and ordinations:
// the officers whose investiture (DataInvestidura) falls in the year, each member once.
std::map<QString, int> figuresOfYear(int year, const std::vector<MemberFacts>& members,
                                     const std::vector<OfficerFacts>& officers);

// The same figures read from the database, in one unit of work each table.
std::map<QString, int> figuresOfYear(DataStore& store, int year);

// The fields the movements fill, in sheet order.
const QStringList& computedFields();

}  // namespace velorina
