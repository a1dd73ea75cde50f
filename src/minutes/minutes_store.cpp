/*
 * Maps minutes, their presence lists and the quorum rules to and from the TBAtas, TBAtaPresencas
 * and TBAtaQuorum tables through a DataStore. Read calls bracket their queries with AbreDB and
 * FechaDB. Writes run inside a WriteUnit that is committed only after every check passes, and is
 * abandoned with a Portuguese message for the user otherwise. minuteOf and writeMinute hold the
 * one column mapping shared by reads and writes. store.rs() is read right after each
 * openRecordSet, so one query's rows are consumed before the next query is opened.
 */
#include "minutes/minutes_store.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/write_unit.h"

#include <QRegularExpression>

#include <map>
#include <set>

namespace velorina {
namespace {

// A code column that is empty or not numeric gives 0, as QString::toLongLong does on failure.
qint64 keyOf(const RecordSet& rs, const QString& column) {
    return rs.text(column).toLongLong();
}

Minute minuteOf(const RecordSet& rs) {
    Minute minute;
    minute.code = keyOf(rs, QStringLiteral("Codigo"));
    // An Orgao value that bodyNamed does not recognise is read as the council's.
    minute.body = bodyNamed(rs.text(QStringLiteral("Orgao"))).value_or(MinuteBody::Council);
    minute.number = rs.text(QStringLiteral("Numero")).toInt();
    minute.date = parseShortDate(rs.text(QStringLiteral("Data")));
    minute.kind = rs.text(QStringLiteral("Tipo"));
    minute.place = rs.text(QStringLiteral("Local"));
    minute.president = rs.text(QStringLiteral("Presidente"));
    minute.secretary = rs.text(QStringLiteral("Secretario"));
    minute.assemblyPresent = rs.text(QStringLiteral("Presentes")).toInt();
    minute.communicantRoll = rs.text(QStringLiteral("ComungantesRol")).toInt();
    minute.text = rs.text(QStringLiteral("Texto"));
    // An empty Situacao reads as Minute::kDraft.
    minute.status = rs.text(QStringLiteral("Situacao")).isEmpty()
                        ? Minute::kDraft
                        : rs.text(QStringLiteral("Situacao"));
    minute.approvedBy = rs.text(QStringLiteral("AtaAprovacao"));
    minute.corrects = rs.text(QStringLiteral("AtaCorrigida"));
    return minute;
}

// Codigo is never written. For a new row, storeMinute reads the code back after the update.
void writeMinute(RecordSet& rs, const Minute& minute) {
    rs.setField(QStringLiteral("Orgao"), bodyName(minute.body));
    rs.setField(QStringLiteral("Numero"), minute.number);
    rs.setField(QStringLiteral("Data"), formatShortDate(minute.date));
    rs.setField(QStringLiteral("Tipo"), minute.kind);
    rs.setField(QStringLiteral("Local"), minute.place);
    rs.setField(QStringLiteral("Presidente"), minute.president);
    rs.setField(QStringLiteral("Secretario"), minute.secretary);
    rs.setField(QStringLiteral("Presentes"), minute.assemblyPresent);
    rs.setField(QStringLiteral("ComungantesRol"), minute.communicantRoll);
    rs.setField(QStringLiteral("Texto"), minute.text);
    rs.setField(QStringLiteral("Situacao"), minute.status);
    rs.setField(QStringLiteral("AtaAprovacao"), minute.approvedBy);
    rs.setField(QStringLiteral("AtaCorrigida"), minute.corrects);
}

// The presence of every minute, by the minute's code; read inside an open unit.
std::map<qint64, std::vector<MinutePresence>> readPresence(DataStore& store, const QString& where,
                                                           const QVariantList& params) {
    // where is spliced into the query as text and params are bound to its placeholders. An empty
    // where reads the presence of every minute, grouped by CodigoAta and kept in Codigo order
    // within each minute.
    std::map<qint64, std::vector<MinutePresence>> presence;
    store.openRecordSet(
        QStringLiteral("Select CodigoAta, Nome, CodigoMembro from TBAtaPresencas %1 order by "
                       "Codigo")
            .arg(where),
        CursorUse::List, params);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        presence[keyOf(rs, QStringLiteral("CodigoAta"))].push_back(
            {rs.text(QStringLiteral("Nome")), keyOf(rs, QStringLiteral("CodigoMembro"))});
    }
    return presence;
}

// The stored minute of a body bearing number, other than the one of code except; read inside
// an open unit.
bool numberTaken(DataStore& store, MinuteBody body, int number, qint64 except) {
    // For a new minute except is 0, so any stored minute of that body with that number counts as
    // taken.
    store.openRecordSet(
        QStringLiteral("Select Codigo from TBAtas where Orgao = ? and Numero = ? and Codigo <> ?"),
        CursorUse::List, {bodyName(body), number, except});
    return !store.rs().eof();
}

QString rulesOwner(MinuteBody body) {
    return bodyName(body);
}

}  // namespace

// All minute rows are read first, then every presence row in a single query. The lists are
// attached by code after the store is closed. Minutes without presence rows are left as minuteOf
// built them.
std::vector<Minute> readMinutes(DataStore& store) {
    std::vector<Minute> minutes;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBAtas order by Orgao, Numero, Codigo"),
                        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        minutes.push_back(minuteOf(rs));
    }
    // This has to come after the loop, because readPresence opens a new record set in place of the
    // minutes one.
    auto presence = readPresence(store, QString(), {});
    store.FechaDB();
    for (Minute& minute : minutes) {
        if (auto found = presence.find(minute.code); found != presence.end()) {
            minute.presence = std::move(found->second);
        }
    }
    return minutes;
}

std::optional<Minute> readMinute(DataStore& store, qint64 code) {
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBAtas where Codigo = ?"), CursorUse::List,
                        {code});
    std::optional<Minute> minute;
    if (!store.rs().eof()) {
        minute = minuteOf(store.rs());
        // operator[] gives an empty list when the minute has no presence rows, so no separate
        // lookup is needed.
        minute->presence = readPresence(store, QStringLiteral("where CodigoAta = ?"), {code})[code];
    }
    store.FechaDB();
    return minute;
}

// A Numero that is not numeric is listed as 0.
std::vector<int> recordedNumbers(DataStore& store, MinuteBody body) {
    std::vector<int> numbers;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select Numero from TBAtas where Orgao = ?"),
                        CursorUse::List, {bodyName(body)});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        numbers.push_back(rs.text(QStringLiteral("Numero")).toInt());
    }
    store.FechaDB();
    return numbers;
}

// The recorded numbers are read here, and the overload that takes them picks the next number.
int nextMinuteNumber(DataStore& store, MinuteBody body) {
    return nextMinuteNumber(recordedNumbers(store, body));
}

// For an existing minute, the row as stored, not the caller's copy, is checked. If the row is
// gone, the minute was deleted elsewhere; otherwise editRefusal decides whether the stored state
// allows the change.
QString storeMinute(DataStore& store, Minute& minute) {
    WriteUnit unit(store);
    if (minute.code != 0) {
        store.openRecordSet(QStringLiteral("Select * from TBAtas where Codigo = ?"),
                            CursorUse::Lookup, {minute.code});
        if (store.rs().eof()) {
            unit.abandon();
            return QStringLiteral("Esta ata foi excluída em outra estação.");
        }
        if (QString refusal = editRefusal(minuteOf(store.rs())); !refusal.isEmpty()) {
            unit.abandon();
            return refusal;
        }
    }
    // This check runs for new and existing minutes alike, so moving a minute onto an occupied
    // number is refused as well.
    if (numberTaken(store, minute.body, minute.number, minute.code)) {
        unit.abandon();
        return QStringLiteral("Já existe a ata nº %1 no livro %2.")
            .arg(minute.number)
            .arg(minute.body == MinuteBody::Council       ? QStringLiteral("do Conselho")
                 : minute.body == MinuteBody::DeaconBoard ? QStringLiteral("da Junta Diaconal")
                                                          : QStringLiteral("da Assembleia Geral"));
    }
    if (minute.code == 0) {
        // Codigo = 0 is opened only to get a record set on this table that addNew can append a row
        // to.
        store.openRecordSet(QStringLiteral("Select * from TBAtas where Codigo = 0"),
                            CursorUse::Lookup);
        store.rs().addNew();
    } else {
        // The row is reopened because numberTaken replaced the record set that the edit check
        // used.
        store.openRecordSet(QStringLiteral("Select * from TBAtas where Codigo = ?"),
                            CursorUse::Lookup, {minute.code});
    }
    writeMinute(store.rs(), minute);
    store.rs().update();
    if (minute.code == 0) {
        // A new minute's code is taken as the largest Codigo after the insert, read within the
        // same unit, and written back into the caller's minute.
        store.openRecordSet(QStringLiteral("Select max(Codigo) as Codigo from TBAtas"),
                            CursorUse::List);
        minute.code = keyOf(store.rs(), QStringLiteral("Codigo"));
    }
    // Presence is rewritten whole. Every row of the minute is deleted and the current list is
    // inserted, so names taken off the list disappear.
    store.connection().execute(QStringLiteral("Delete from TBAtaPresencas where CodigoAta = ?"),
                               {minute.code});
    for (const MinutePresence& present : minute.presence) {
        store.connection().execute(
            QStringLiteral(
                "Insert into TBAtaPresencas (CodigoAta, Nome, CodigoMembro) values (?, ?, ?)"),
            {minute.code, present.name, present.member});
    }
    unit.commit();
    return {};
}

// Whether the minute is approved is read from the stored row, so another station's approval is
// respected.
QString deleteMinute(DataStore& store, qint64 code) {
    WriteUnit unit(store);
    store.openRecordSet(QStringLiteral("Select * from TBAtas where Codigo = ?"), CursorUse::Lookup,
                        {code});
    if (store.rs().eof()) {
        unit.abandon();
        return QStringLiteral("Esta ata foi excluída em outra estação.");
    }
    const Minute stored = minuteOf(store.rs());
    if (stored.approved()) {
        unit.abandon();
        return QStringLiteral("A %1 já foi aprovada e não pode ser excluída.")
            .arg(minuteTitle(stored));
    }
    // Presence rows and the minute row are deleted in the same unit, so a refusal or failure keeps
    // both.
    store.connection().execute(QStringLiteral("Delete from TBAtaPresencas where CodigoAta = ?"),
                               {code});
    store.connection().execute(QStringLiteral("Delete from TBAtas where Codigo = ?"), {code});
    unit.commit();
    return {};
}

// A name that is blank after trimming changes nothing.
void replaceInMinuteTexts(DataStore& store, const QString& name, const QString& replacement) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) {
        return;
    }
    // Changed texts are gathered while walking the record set and written only after the walk
    // ends.
    std::vector<std::pair<qint64, QString>> changed;
    store.openRecordSet(QStringLiteral("Select Codigo, Texto from TBAtas"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const QString text = rs.text(QStringLiteral("Texto"));
        const QString replaced = replaceName(text, wanted, replacement);
        if (replaced != text) {
            changed.emplace_back(keyOf(rs, QStringLiteral("Codigo")), replaced);
        }
    }
    for (const auto& [code, text] : changed) {
        store.connection().execute(QStringLiteral("Update TBAtas set Texto = ? where Codigo = ?"),
                                   {text, code});
    }
    // Presence names, Presidente and Secretario change only when the whole trimmed field equals
    // the name. Inside a minute's text, replaceName decides what matches.
    store.connection().execute(
        QStringLiteral("Update TBAtaPresencas set Nome = ? where trim(Nome) = ?"),
        {replacement, wanted});
    // The column name comes only from this fixed list, so %1 never takes outside text.
    for (const char* column : {"Presidente", "Secretario"}) {
        store.connection().execute(QStringLiteral("Update TBAtas set %1 = ? where trim(%1) = ?")
                                       .arg(QLatin1String(column)),
                                   {replacement, wanted});
    }
}

// Each row's parse replaces the previous result, so only the last row in Codigo order counts. If
// that row does not parse, the body's default is returned.
QuorumRule readQuorumRule(DataStore& store, MinuteBody body) {
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBAtaQuorum where Orgao = ? order by Codigo"),
                        CursorUse::List, {rulesOwner(body)});
    std::optional<QuorumRule> rule;
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        rule = readQuorumRule(rs.text(QStringLiteral("Regra")), rs.text(QStringLiteral("Valor")));
    }
    store.FechaDB();
    return rule.value_or(defaultQuorumRule(body));
}

// The rule is deleted and inserted again, so a body keeps one row after each store.
void storeQuorumRule(DataStore& store, MinuteBody body, const QuorumRule& rule) {
    WriteUnit unit(store);
    store.connection().execute(QStringLiteral("Delete from TBAtaQuorum where Orgao = ?"),
                               {rulesOwner(body)});
    store.connection().execute(
        QStringLiteral("Insert into TBAtaQuorum (Orgao, Regra, Valor) values (?, ?, ?)"),
        {rulesOwner(body), ruleKindText(rule), ruleValueText(rule)});
    unit.commit();
}

std::vector<MinutePresence> bodyMembers(DataStore& store, MinuteBody body) {
    std::vector<MinutePresence> members;
    // The assembly has no fixed roll to tick, so it gets an empty list without touching the store.
    if (body == MinuteBody::Assembly) {
        return members;
    }
    store.AbreDB();
    if (body == MinuteBody::Council) {
        store.openRecordSet(
            QStringLiteral("Select Pastor from TBPastores where Ativo = 'SIM' order by Pastor"),
            CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            // Pastors carry member code 0, because TBPastores gives no member code here.
            members.push_back({rs.text(QStringLiteral("Pastor")).trimmed(), 0});
        }
    }
    // The office is matched by prefix with like, so any CargoOficial beginning with the word is
    // included.
    const QString office =
        body == MinuteBody::Council ? QStringLiteral("PRESBÍTERO%") : QStringLiteral("DIÁCONO%");
    store.openRecordSet(QStringLiteral("Select Membro, CodigoMembro from TBOficiais where Ativo = "
                                       "'SIM' and CargoOficial like ? order by Membro, Codigo"),
                        CursorUse::List, {office});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const MinutePresence member{rs.text(QStringLiteral("Membro")).trimmed(),
                                    keyOf(rs, QStringLiteral("CodigoMembro"))};
        // std::find uses MinutePresence's equality, so an officer who is already listed is not
        // added twice.
        if (std::find(members.begin(), members.end(), member) == members.end()) {
            members.push_back(member);
        }
    }
    store.FechaDB();
    return members;
}

// Pastors come first, then every officer whose trimmed name is not yet in the list.
QStringList presidingChoices(DataStore& store) {
    QStringList names;
    store.AbreDB();
    store.openRecordSet(
        QStringLiteral("Select Pastor from TBPastores where Ativo = 'SIM' order by Pastor"),
        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        names << rs.text(QStringLiteral("Pastor")).trimmed();
    }
    store.openRecordSet(
        QStringLiteral("Select Membro from TBOficiais where Ativo = 'SIM' order by Membro"),
        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Membro")).trimmed();
        if (!names.contains(name)) {
            names << name;
        }
    }
    store.FechaDB();
    return names;
}

int communicantsOnRoll(DataStore& store) {
    store.AbreDB();
    store.openRecordSet(
        QStringLiteral("Select count(*) as Total from TBMembros where Ativo = 'SIM' "
                       "and Professo = 'SIM'"),
        CursorUse::List);
    // The count query always returns one row, so Total is read without checking for eof.
    const int total = store.rs().text(QStringLiteral("Total")).toInt();
    store.FechaDB();
    return total;
}

}  // namespace velorina

namespace velorina {

// The name is replaced with a one-character marker and the result is compared with the text; any
// difference means the name occurs in it. A blank name never matches.
bool textNames(const QString& text, const QString& name) {
    return !name.trimmed().isEmpty() && replaceName(text, name, QStringLiteral("\x01")) != text;
}

std::vector<MinuteMention> minutesConcerning(DataStore& store, qint64 member, const QString& name) {
    std::set<std::pair<MinuteBody, int>> cited;
    // Each query binds the member code and yields one column of typed minute references. Only
    // references that referencedNumber reads as a positive number are kept, under the body given.
    const auto collect = [&store, &cited, member](const QString& sql, MinuteBody body) {
        store.openRecordSet(sql, CursorUse::List, {member});
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            if (const int number = referencedNumber(rs.text(0)); number > 0) {
                cited.insert({body, number});
            }
        }
    };
    // Movement references are counted against the council's book and election references against
    // the assembly's.
    collect(QStringLiteral("Select Ata from TBMovimentos where CodigoMembro = ?"),
            MinuteBody::Council);
    collect(QStringLiteral("Select ata from TBOficiais where CodigoMembro = ?"),
            MinuteBody::Assembly);
    std::set<qint64> present;
    store.openRecordSet(
        QStringLiteral("Select CodigoAta from TBAtaPresencas where CodigoMembro = ?"),
        CursorUse::List, {member});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        present.insert(rs.text(0).toLongLong());
    }
    std::vector<MinuteMention> mentions;
    store.openRecordSet(
        QStringLiteral("Select Codigo, Orgao, Numero, Data, Texto from TBAtas order by Orgao, "
                       "Numero"),
        CursorUse::List);
    // Every minute is walked once. A minute counts when its text names the member, when its body
    // and number were cited, or when its code lists him present. Its text is handed out only when
    // the text names him.
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const MinuteBody body =
            bodyNamed(rs.text(QStringLiteral("Orgao"))).value_or(MinuteBody::Council);
        const int number = rs.text(QStringLiteral("Numero")).toInt();
        const QString text = rs.text(QStringLiteral("Texto"));
        const bool named = textNames(text, name);
        if (named || cited.count({body, number}) > 0 ||
            present.count(rs.text(QStringLiteral("Codigo")).toLongLong()) > 0) {
            mentions.push_back(
                {body, number, rs.text(QStringLiteral("Data")), named ? text : QString()});
        }
    }
    return mentions;
}

}  // namespace velorina
