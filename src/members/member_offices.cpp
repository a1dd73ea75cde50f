/*
 * Builds the list of offices a member still holds, as readable phrases, and turns that list into
 * the message that stops the member's deletion. heldOffices reads the member's name through
 * nameOf. It then gathers active officer records from TBOficiais, and the council and deacons'
 * board positions of the current year or later from the yearly tables in YearlyBody.
 * deletionRefusal joins the phrases into one sentence, or gives an empty text when there are none.
 * nameOf and heldOffices each open the store and close it before returning.
 */
#include "members/member_offices.h"

#include "data/data_store.h"

namespace velorina {
namespace {

// One yearly table: each row is a year, and each listed column holds the name of whoever fills
// that position that year; body and position are the words the phrase uses.
struct YearlyBody {
    const char* table;
    const char* body;  // "do Conselho", "da Junta Diaconal"
    std::vector<std::pair<const char*, const char*>> positions;  // column, position
};

// Empty when no row has the code; the stored name is trimmed so it compares with the trimmed names
// in the queries below.
QString nameOf(DataStore& store, qint64 memberCode) {
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBMembros where Codigo = ?"),
                        CursorUse::Lookup, {memberCode});
    const QString name =
        store.rs().eof() ? QString() : store.rs().text(QStringLiteral("Membro")).trimmed();
    store.FechaDB();
    return name;
}

}  // namespace

QStringList heldOffices(DataStore& store, qint64 memberCode, int currentYear) {
    // nameOf opens and closes the store itself, so it runs before this function opens the store
    // for its own queries.
    const QString name = nameOf(store, memberCode);
    QStringList offices;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBOficiais where Ativo = 'SIM' and "
                                       "(CodigoMembro = ? or (coalesce(cast(CodigoMembro as text), '') = '' "
                                       "and trim(Membro) = ?))"),
                        CursorUse::List, {memberCode, name});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const QString office = rs.text(QStringLiteral("CargoOficial")).toLower();
        // An office with no title reads "oficial em exercício"; "Presbítero" reads "presbítero em
        // exercício". Two records of one title give one phrase.
        const QString held = (office.isEmpty() ? QStringLiteral("oficial") : office) +
                             QStringLiteral(" em exercício");
        if (!offices.contains(held)) {
            offices << held;
        }
    }
    static const std::vector<YearlyBody> bodies{
        {"TBCargosConselho",
         "do Conselho",
         {{"Presidente", "presidente"},
          {"VicePresidente", "vice-presidente"},
          {"Secretário", "secretário"},
          {"Tesoureiro", "tesoureiro"}}},
        {"TBJunta",
         "da Junta Diaconal",
         {{"Presidente", "presidente"},
          {"Secretario", "secretário"},
          {"Tesoureiro", "tesoureiro"}}},
    };
    for (const YearlyBody& body : bodies) {
        store.openRecordSet(QStringLiteral("Select * from %1 where cast(ano as integer) >= ? "
                                           "order by cast(ano as integer)")
                                .arg(QLatin1String(body.table)),
                            CursorUse::List, {currentYear});
        // Each matching column adds a phrase with its year, so a member who presides over the
        // council in 2024 and 2025 gets two phrases.
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            for (const auto& [column, position] : body.positions) {
                // Without a name there is nothing to match, so no yearly position is found; the
                // stored name is trimmed and compared ignoring case.
                if (!name.isEmpty() && rs.text(QString::fromUtf8(column))
                                               .trimmed()
                                               .compare(name, Qt::CaseInsensitive) == 0) {
                    offices << QStringLiteral("%1 %2 em %3")
                                   .arg(QString::fromUtf8(position), QString::fromUtf8(body.body),
                                        rs.text(QStringLiteral("ano")).trimmed());
                }
            }
        }
    }
    store.FechaDB();
    return offices;
}

QString deletionRefusal(DataStore& store, qint64 memberCode, int currentYear) {
    const QStringList offices = heldOffices(store, memberCode, currentYear);
    if (offices.isEmpty()) {
        return QString();
    }
    QString list = offices.join(QStringLiteral(", "));
    // The last ", " becomes " e ": ["a", "b", "c"] reads "a, b e c".
    if (offices.size() > 1) {
        const qsizetype last = list.lastIndexOf(QStringLiteral(", "));
        list.replace(last, 2, QStringLiteral(" e "));
    }
    return QStringLiteral("Este membro não pode ser excluído: ainda é ") + list +
           QStringLiteral(
               ". Encerre esses cargos nas telas de Oficiais, Conselho e Junta "
               "Diaconal, ou registre a saída do membro na Movimentação, antes de "
               "excluí-lo.");
}

}  // namespace velorina
