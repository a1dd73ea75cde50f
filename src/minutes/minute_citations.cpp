/*
 * Gathers, for one minute body, the rows of the tables that cite its minute numbers, keyed by the
 * number each names, then derives the members cited per number and words a citation as one line.
 * citationsByNumber opens the store before its reads and closes it after; membersCited and
 * citationLine work only on its result.
 */
#include "minutes/minute_citations.h"

#include "data/data_store.h"
#include "minutes/minute.h"

#include <QStringList>

#include <functional>

namespace velorina {
namespace {

// Runs sql as a list record set and makes a citation of each row; a row whose typed number is not
// a positive whole number (such as "s/n") is dropped, the rest append under their number in query
// order.
void readInto(DataStore& store, const QString& sql,
              const std::function<MinuteCitation(const RecordSet&)>& make,
              std::map<int, std::vector<MinuteCitation>>& citations) {
    store.openRecordSet(sql, CursorUse::List);
    // rs is the store's own record set, so the loop reads the set just opened by sql.
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        MinuteCitation citation = make(rs);
        const int number = referencedNumber(citation.typed);
        if (number > 0) {
            citations[number].push_back(std::move(citation));
        }
    }
}

}  // namespace

std::map<int, std::vector<MinuteCitation>> citationsByNumber(DataStore& store, MinuteBody body) {
    std::map<int, std::vector<MinuteCitation>> citations;
    // The switch has no early exit, so FechaDB runs after every body's reads.
    store.AbreDB();
    switch (body) {
        case MinuteBody::Council:
            // The left join keeps a movement whose member row is missing, with an empty name but
            // its member code.
            readInto(
                store,
                QStringLiteral("Select h.Tipo, h.Data, h.Ata, h.CodigoMembro, m.Membro from "
                               "TBMovimentos h left join TBMembros m on m.Codigo = "
                               "h.CodigoMembro where h.Ata <> '' order by h.Codigo"),
                [](const RecordSet& rs) {
                    return MinuteCitation{rs.text(QStringLiteral("Tipo")),
                                          rs.text(QStringLiteral("Membro")).trimmed(),
                                          rs.text(QStringLiteral("Data")),
                                          rs.text(QStringLiteral("CodigoMembro")).toLongLong(),
                                          rs.text(QStringLiteral("Ata"))};
                },
                citations);
            readInto(
                store,
                QStringLiteral("Select ano, ata from TBCargosConselho where ata <> '' order "
                               "by Codigo"),
                [](const RecordSet& rs) {
                    // The year goes in the date field and the member is 0, so membersCited skips
                    // these citations.
                    return MinuteCitation{QStringLiteral("COMPOSIÇÃO DO CONSELHO"), QString(),
                                          rs.text(QStringLiteral("ano")), 0,
                                          rs.text(QStringLiteral("ata"))};
                },
                citations);
            break;
        case MinuteBody::Assembly:
            readInto(
                store,
                QStringLiteral("Select Membro, CargoOficial, DataInicial, ata, CodigoMembro "
                               "from TBOficiais where ata <> '' order by Codigo"),
                [](const RecordSet& rs) {
                    // what reads "ELEIÇÃO DE " followed by the trimmed office, such as "ELEIÇÃO DE
                    // PRESBÍTERO".
                    return MinuteCitation{QStringLiteral("ELEIÇÃO DE ") +
                                              rs.text(QStringLiteral("CargoOficial")).trimmed(),
                                          rs.text(QStringLiteral("Membro")).trimmed(),
                                          rs.text(QStringLiteral("DataInicial")),
                                          rs.text(QStringLiteral("CodigoMembro")).toLongLong(),
                                          rs.text(QStringLiteral("ata"))};
                },
                citations);
            break;
        case MinuteBody::DeaconBoard:
            readInto(
                store,
                QStringLiteral("Select Ano, Ata from TBJunta where Ata <> '' order by Codigo"),
                [](const RecordSet& rs) {
                    // Like the council's composition, a board row names no member and carries its
                    // year as the date.
                    return MinuteCitation{QStringLiteral("DIRETORIA DA JUNTA DIACONAL"), QString(),
                                          rs.text(QStringLiteral("Ano")), 0,
                                          rs.text(QStringLiteral("Ata"))};
                },
                citations);
            break;
    }
    store.FechaDB();
    return citations;
}

std::map<int, std::set<qint64>> membersCited(
    const std::map<int, std::vector<MinuteCitation>>& citations) {
    std::map<int, std::set<qint64>> members;
    for (const auto& [number, list] : citations) {
        for (const MinuteCitation& citation : list) {
            // Citations without a member are skipped, and the set keeps each code once per number,
            // so a member cited twice in minute 12 appears once.
            if (citation.member != 0) {
                members[number].insert(citation.member);
            }
        }
    }
    return members;
}

QString citationLine(const MinuteCitation& citation) {
    // what always leads; who and date join only when non-empty, so a board citation reads
    // "DIRETORIA DA JUNTA DIACONAL — 2024".
    QStringList parts{citation.what.trimmed()};
    if (!citation.who.isEmpty()) {
        parts << citation.who;
    }
    if (!citation.date.trimmed().isEmpty()) {
        parts << citation.date.trimmed();
    }
    return parts.join(QStringLiteral(" — "));
}

}  // namespace velorina
