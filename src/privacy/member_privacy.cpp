/*
 * Gathers everything stored about one member into a dossier: the member row, movements, offices,
 * societies, society boards, Sunday school, message consents, messages sent, photo and minute
 * mentions, and turns it into JSON or printable label and value rows. Values travel as
 * StoredRecord lists of column, label and text, so one read feeds both outputs. anonymiseMember
 * works inside one write unit: it blanks the member row except a kept list of columns, replaces
 * the name where other rows copy it, deletes consents and the photo, empties the report staging
 * tables and logs the act before committing, then removes the leftovers of the tables it touched.
 */
#include "privacy/member_privacy.h"

#include "app/erased_data_leftovers.h"
#include "cards/member_photo_store.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "minutes/minutes_store.h"
#include "registers/member_choice.h"
#include "registers/phone_number.h"
#include "reports/report_designer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <map>

namespace velorina {
namespace {

// Lower-case column names to their labels, built once on first use; storedColumnLabel lowers a
// column before looking it up here.
const std::map<QString, QString>& columnLabels() {
    static const std::map<QString, QString> labels = [] {
        const std::pair<const char16_t*, const char16_t*> pairs[] = {
            {u"codigo", u"Código interno"},
            {u"membro", u"Nome"},
            {u"dia1", u"Dia do nascimento"},
            {u"mes1", u"Mês do nascimento"},
            {u"ano1", u"Ano do nascimento"},
            {u"nd", u"Código do dia do nascimento"},
            {u"numeromes", u"Número do mês do nascimento"},
            {u"pai", u"Pai"},
            {u"mae", u"Mãe"},
            {u"ecivil", u"Estado civil"},
            {u"conjuge", u"Cônjuge"},
            {u"dia2", u"Dia do casamento"},
            {u"mes2", u"Mês do casamento"},
            {u"ano2", u"Ano do casamento"},
            {u"nd2", u"Código do dia do casamento"},
            {u"sexo", u"Sexo"},
            {u"rua", u"Endereço"},
            {u"bairro", u"Bairro"},
            {u"cidade", u"Cidade"},
            {u"telefone", u"Telefone"},
            {u"celular", u"Celular"},
            {u"email", u"E-mail"},
            {u"profissão", u"Profissão"},
            {u"alfabetizacao", u"Alfabetização"},
            {u"nacionalidade", u"Nacionalidade"},
            {u"naturalidade", u"Naturalidade"},
            {u"professo", u"Membro professo"},
            {u"ondecongrega", u"Onde congrega"},
            {u"datacadastro", u"Data do cadastro"},
            {u"registro", u"Número do rol"},
            {u"ataarrolamento", u"Ata de arrolamento"},
            {u"ativo", u"Ativo"},
            {u"transferido", u"Transferido"},
            {u"excluido", u"Excluído"},
            {u"contagem", u"Contado no rol"},
            {u"falecido", u"Falecido"},
            {u"disciplina", u"Em disciplina"},
            {u"atadisciplina", u"Ata da disciplina"},
            {u"dataprofesso", u"Data da profissão de fé"},
            {u"ataprofesso", u"Ata da profissão de fé"},
            {u"datatransferecia", u"Data da transferência"},
            {u"atatransferencia", u"Ata da transferência"},
            {u"destino", u"Igreja de destino"},
            {u"dataexclusão", u"Data da exclusão, do falecimento ou da disciplina"},
            {u"ataexclusão", u"Ata da exclusão"},
            {u"rolseparado", u"No rol separado"},
            {u"datarol", u"Data do rol separado"},
            {u"atarol", u"Ata do rol separado"},
            {u"ano", u"Ano"},
            {u"nascimento", u"Data de nascimento"},
            {u"casamento", u"Data de casamento"},
            {u"formaadmissao", u"Forma de admissão"},
            {u"dataadmissao", u"Data de admissão"},
            {u"codigomembro", u"Código do membro"},
            {u"tipo", u"Tipo de movimentação"},
            {u"forma", u"Forma de admissão"},
            {u"data", u"Data"},
            {u"ata", u"Ata"},
            {u"igreja", u"Igreja de origem ou de destino"},
            {u"comungante", u"Professo antes da movimentação"},
            {u"registrado", u"Registrado em"},
            {u"fonte", u"Origem do registro"},
            {u"cargooficial", u"Cargo"},
            {u"datainvestidura", u"Data da investidura"},
            {u"datainicial", u"Início do mandato"},
            {u"datafinal", u"Fim do mandato"},
            {u"whatsapp", u"Aceita receber mensagens por WhatsApp"},
            {u"canal", u"Meio da mensagem"},
            {u"endereco", u"Endereço ou número usado"},
            {u"datahora", u"Data e hora do envio"},
            {u"assunto", u"Assunto"},
            {u"situacao", u"Resultado"},
            {u"detalhe", u"Detalhe do resultado"},
        };
        // The char16_t pairs become QStrings, one entry per column name.
        std::map<QString, QString> map;
        for (const auto& [column, label] : pairs) {
            map.emplace(QString::fromUtf16(column), QString::fromUtf16(label));
        }
        return map;
    }();
    return labels;
}

// Every row the open record set holds, each value with its column and label.
std::vector<StoredRecord> readRecords(RecordSet& rs) {
    // Drains the open record set: one record per row, with every column in the set's order and a
    // label from storedColumnLabel.
    std::vector<StoredRecord> records;
    for (; !rs.eof(); rs.moveNext()) {
        StoredRecord record;
        for (int column = 0; column < rs.fieldCount(); ++column) {
            const QString name = rs.fieldName(column);
            record.push_back({name, storedColumnLabel(name), rs.text(column)});
        }
        records.push_back(std::move(record));
    }
    return records;
}

// Each value becomes an object of campo, descricao and valor, in column order.
QJsonArray recordJson(const StoredRecord& record) {
    QJsonArray values;
    for (const StoredValue& value : record) {
        values.append(QJsonObject{{QStringLiteral("campo"), value.column},
                                  {QStringLiteral("descricao"), value.label},
                                  {QStringLiteral("valor"), value.value}});
    }
    return values;
}

QJsonArray recordsJson(const std::vector<StoredRecord>& records) {
    QJsonArray array;
    for (const StoredRecord& record : records) {
        array.append(recordJson(record));
    }
    return array;
}

// Column names are compared without case, since the code names the same column as "registro" in
// one place and "Registro" in another.
bool isColumn(const QString& name, const QString& column) {
    return name.compare(column, Qt::CaseInsensitive) == 0;
}

// The council and board positions, by table, that hold a person's name.
struct PositionColumns {
    // The table name as used in the Select.
    const char16_t* table;
    // The columns of that table that hold a person's name, spelled as each table spells them.
    std::vector<const char16_t*> columns;
};
const std::vector<PositionColumns>& positionColumns() {
    static const std::vector<PositionColumns> positions{
        {u"TBCargosConselho", {u"Presidente", u"VicePresidente", u"Secretário", u"Tesoureiro"}},
        {u"TBJunta", {u"Presidente", u"Secretario", u"Tesoureiro"}},
    };
    return positions;
}

// Replaces the name in every position that holds it. True when any did.
bool replaceInPositions(DataStore& store, const QString& name, bool replace) {
    // found is set by any non-blank cell that sameName-matches, also when replace is false, so
    // such a call only reports.
    bool found = false;
    for (const auto& [table, columns] : positionColumns()) {
        store.openRecordSet(QStringLiteral("Select * from ") + QString::fromUtf16(table),
                            CursorUse::Lookup);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            bool changed = false;
            for (const char16_t* column : columns) {
                const QString field = QString::fromUtf16(column);
                if (!rs.text(field).trimmed().isEmpty() && sameName(rs.text(field), name)) {
                    found = true;
                    if (replace) {
                        rs.setField(field, kAnonymisedName);
                        changed = true;
                    }
                }
            }
            // A row is written once however many of its columns matched, as when one person is
            // both president and treasurer.
            if (changed) {
                rs.update();
            }
        }
    }
    return found;
}

// The first value whose column matches without case, as a pointer into the record; nullptr when
// the record lacks the column.
const QString* valueOf(const StoredRecord& record, const QString& column) {
    for (const StoredValue& value : record) {
        if (isColumn(value.column, column)) {
            return &value.value;
        }
    }
    return nullptr;
}

// The number (1..12) of a month stored by its name ("MARÇO"), or 0.
int monthOfName(const QString& name) {
    static const QStringList months{
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    // An unknown name gives -1 from indexOf and so 0; "março" upper-cases to "MARÇO" at position
    // 2, giving 3.
    return static_cast<int>(months.indexOf(name.trimmed().toUpper())) + 1;
}

// The date a member's day, month-name and year columns hold: dd/mm/aaaa, or dd/mm when the
// year is missing; empty when the day and month make no date.
QString storedDayDate(const StoredRecord& record, const QString& dayColumn,
                      const QString& monthColumn, const QString& yearColumn) {
    const QString* day = valueOf(record, dayColumn);
    const QString* month = valueOf(record, monthColumn);
    const QString* year = valueOf(record, yearColumn);
    const int dayNumber = day != nullptr ? day->trimmed().toInt() : 0;
    const int monthNumber = month != nullptr ? monthOfName(*month) : 0;
    const int yearNumber = year != nullptr ? year->trimmed().toInt() : 0;
    // Example: Dia1 5, Mes1 "MARÇO", Ano1 1980 gives "05/03/1980"; with no year the check below
    // gives "05/03". Missing columns count as 0, which no QDate accepts, so the result is empty;
    // 31 with "FEVEREIRO" is empty too.
    if (yearNumber > 0 && QDate(yearNumber, monthNumber, dayNumber).isValid()) {
        return formatShortDate(QDate(yearNumber, monthNumber, dayNumber));
    }
    if (QDate(2000, monthNumber, dayNumber).isValid()) {  // 2000 admits 29 February
        return QStringLiteral("%1/%2")
            .arg(dayNumber, 2, 10, QChar(u'0'))
            .arg(monthNumber, 2, 10, QChar(u'0'));
    }
    return {};
}

// One line of the printout: the label and the value in words. Flags stored as 1/0 or
// SIM/NÃO read "Sim"/"Não", a day's sorting code gives way to the day's date, and an
// empty phone mask prints as nothing.
StagingRow printedLine(const StoredRecord& record, const StoredValue& value) {
    // Lower-cased so the comparisons below match whatever case the table uses.
    const QString column = value.column.toLower();
    const QString stored = value.value.trimmed();
    const auto line = [](const QString& label, const QString& text) {
        return StagingRow{label + QStringLiteral(":"), text};
    };
    // The stored sorting code itself is not printed; the line takes the date from the same
    // record's day, month and year columns.
    if (column == u"nd") {
        return line(QStringLiteral("Data do nascimento"),
                    storedDayDate(record, QStringLiteral("Dia1"), QStringLiteral("Mes1"),
                                  QStringLiteral("Ano1")));
    }
    if (column == u"nd2") {
        return line(QStringLiteral("Data do casamento"),
                    storedDayDate(record, QStringLiteral("Dia2"), QStringLiteral("Mes2"),
                                  QStringLiteral("Ano2")));
    }
    static const QStringList flags{QStringLiteral("falecido"), QStringLiteral("disciplina"),
                                   QStringLiteral("contagem")};
    static const QStringList answers{QStringLiteral("ativo"),       QStringLiteral("professo"),
                                     QStringLiteral("transferido"), QStringLiteral("excluido"),
                                     QStringLiteral("rolseparado"), QStringLiteral("comungante")};
    // A flag stored as 1 or 0 reads Sim or Não; any other value of a flag falls to the SIM/NÃO
    // test below. "ativo" holding "1" stays "1", as it is not in flags.
    if (flags.contains(column) && (stored == u"1" || stored == u"0")) {
        return line(value.label, stored == u"1" ? QStringLiteral("Sim") : QStringLiteral("Não"));
    }
    if (answers.contains(column) || flags.contains(column)) {
        if (stored.compare(u"SIM", Qt::CaseInsensitive) == 0) {
            return line(value.label, QStringLiteral("Sim"));
        }
        if (stored.compare(u"NÃO", Qt::CaseInsensitive) == 0) {
            return line(value.label, QStringLiteral("Não"));
        }
    }
    // The raw value, not the trimmed one, goes to printedPhone.
    if (column == u"telefone" || column == u"celular" || column == u"fone") {
        return line(value.label, printedPhone(value.value));
    }
    // Any other column prints as stored, with its label.
    return line(value.label, value.value);
}

}  // namespace

// The member row's Membro value; empty when the record has no such column.
QString MemberDossier::name() const {
    for (const StoredValue& value : member) {
        if (isColumn(value.column, QStringLiteral("Membro"))) {
            return value.value;
        }
    }
    return {};
}

// A column without a known label keeps its own name as its label.
QString storedColumnLabel(const QString& column) {
    const auto found = columnLabels().find(column.toLower());
    return found == columnLabels().end() ? column : found->second;
}

// Everything is read in one store session; a code with no member row closes it and gives nothing.
// Each later query replaces the open record set, which is why each is drained by readRecords
// before the next opens.
std::optional<MemberDossier> readMemberDossier(DataStore& store, qint64 code) {
    MemberDossier dossier;
    dossier.code = code;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBMembros where Codigo = ?"), CursorUse::List,
                        {code});
    std::vector<StoredRecord> members = readRecords(store.rs());
    if (members.empty()) {
        store.FechaDB();
        return std::nullopt;
    }
    dossier.member = std::move(members.front());
    store.openRecordSet(
        QStringLiteral("Select * from TBMovimentos where CodigoMembro = ? order by Codigo"),
        CursorUse::List, {code});
    dossier.history = readRecords(store.rs());
    store.openRecordSet(
        QStringLiteral("Select * from TBOficiais where CodigoMembro = ? order by Codigo"),
        CursorUse::List, {code});
    dossier.offices = readRecords(store.rs());
    store.openRecordSet(
        QStringLiteral("Select * from TBSociedadeMembros where CodigoMembro = ? order by Codigo"),
        CursorUse::List, {code});
    dossier.societies = readRecords(store.rs());
    // The member's code is matched against any of the four board positions.
    store.openRecordSet(QStringLiteral("Select * from TBSociedadeDiretoria where ? in "
                                       "(Presidente, VicePresidente, Secretario, Tesoureiro) "
                                       "order by Codigo"),
                        CursorUse::List, {code});
    dossier.boards = readRecords(store.rs());
    store.openRecordSet(
        QStringLiteral("Select * from TBEDAlunos where CodigoMembro = ? order by Codigo"),
        CursorUse::List, {code});
    dossier.school = readRecords(store.rs());
    store.openRecordSet(
        QStringLiteral("Select * from TBConsentimentos where CodigoMembro = ? order by Codigo"),
        CursorUse::List, {code});
    dossier.consent = readRecords(store.rs());
    // The e-mail column of the consent row says whether e-mail is accepted, not an address.
    for (StoredRecord& record : dossier.consent) {
        for (StoredValue& value : record) {
            if (isColumn(value.column, QStringLiteral("Email"))) {
                value.label = QStringLiteral("Aceita receber mensagens por e-mail");
            } else if (isColumn(value.column, QStringLiteral("Data"))) {
                value.label = QStringLiteral("Data do consentimento");
            }
        }
    }
    store.openRecordSet(
        QStringLiteral("Select * from TBEnvios where CodigoMembro = ? order by Codigo"),
        CursorUse::List, {code});
    dossier.messages = readRecords(store.rs());
    // Without a photo the dossier's photo fields keep their defaults.
    if (const std::optional<MemberPhoto> photo = readMemberPhoto(store.connection(), code)) {
        dossier.photo = photo->jpeg;
        dossier.photoConsent = photo->consent;
        dossier.photoConsentDate = photo->consentDate;
    }
    // Minute mentions are found by code and by the member's name, and each is built as a record by
    // hand, with the text added only when there is one.
    for (const MinuteMention& mention : minutesConcerning(store, code, dossier.name())) {
        StoredRecord record{
            {QStringLiteral("Orgao"), QStringLiteral("Órgão"), bodyName(mention.body)},
            {QStringLiteral("Numero"), QStringLiteral("Número da ata"),
             QString::number(mention.number)},
            {QStringLiteral("Data"), QStringLiteral("Data da ata"), mention.date}};
        if (!mention.text.isEmpty()) {
            record.push_back(
                {QStringLiteral("Texto"), QStringLiteral("Texto da ata"), mention.text});
        }
        dossier.minutes.push_back(std::move(record));
    }
    store.FechaDB();
    return dossier;
}

// The photo sits beside the JSON, named after its complete base name: "/x/ana.dados.json" gives
// "/x/ana.dados-foto.jpg".
QString dossierPhotoPath(const QString& jsonPath) {
    const QFileInfo json(jsonPath);
    return json.dir().filePath(json.completeBaseName() + QStringLiteral("-foto.jpg"));
}

// The photo entry names the file only when the dossier holds a photo; an invalid consent date is
// written empty, and each part becomes an array of records.
QJsonDocument dossierJson(const MemberDossier& dossier, const QDate& made,
                          const QString& photoFileName) {
    QJsonObject photo{
        {QStringLiteral("autorizaUsoDaImagem"),
         dossier.photoConsent ? QStringLiteral("SIM") : QStringLiteral("NÃO")},
        {QStringLiteral("dataDaAutorizacao"), dossier.photoConsentDate.isValid()
                                                  ? formatShortDate(dossier.photoConsentDate)
                                                  : QString()},
        {QStringLiteral("arquivo"), dossier.photo.isEmpty() ? QString() : photoFileName},
    };
    return QJsonDocument(QJsonObject{
        {QStringLiteral("foto"), photo},
        {QStringLiteral("titular"), dossier.name()},
        {QStringLiteral("geradoEm"), formatShortDate(made)},
        {QStringLiteral("cadastro"), recordJson(dossier.member)},
        {QStringLiteral("movimentacoes"), recordsJson(dossier.history)},
        {QStringLiteral("cargosDeOficial"), recordsJson(dossier.offices)},
        {QStringLiteral("sociedadesInternas"), recordsJson(dossier.societies)},
        {QStringLiteral("diretoriasDeSociedades"), recordsJson(dossier.boards)},
        {QStringLiteral("escolaDominical"), recordsJson(dossier.school)},
        {QStringLiteral("consentimentoMensagens"), recordsJson(dossier.consent)},
        {QStringLiteral("mensagensEnviadas"), recordsJson(dossier.messages)},
        {QStringLiteral("atas"), recordsJson(dossier.minutes)},
    });
}

// Opens with the church header lines as one-cell rows, the member's name and a heading row
// underlined by 40 and 60 underscores. Movements are numbered from 1, with a line saying there are
// none when empty; the other parts are numbered each on its own, as "CARGO DE OFICIAL 1", and
// leave no line when empty.
std::vector<StagingRow> dossierReportRows(const ChurchHeader& header,
                                          const MemberDossier& dossier) {
    std::vector<StagingRow> rows{{QString()},          {header.nacional}, {header.sinodo},
                                 {header.presbiterio}, {header.igreja},   {QString()},
                                 {dossier.name()},     {QString()}};
    rows.push_back({QStringLiteral("INFORMAÇÃO"), QStringLiteral("VALOR GUARDADO")});
    rows.push_back({underscores(40), underscores(60)});
    const auto part = [&rows](const QString& title, const StoredRecord& record) {
        rows.push_back({QString()});
        rows.push_back({title});
        for (const StoredValue& value : record) {
            rows.push_back(printedLine(record, value));
        }
    };
    part(QStringLiteral("CADASTRO DO MEMBRO"), dossier.member);
    int index = 0;
    for (const StoredRecord& record : dossier.history) {
        part(QStringLiteral("MOVIMENTAÇÃO ") + QString::number(++index), record);
    }
    if (dossier.history.empty()) {
        rows.push_back({QString()});
        rows.push_back({QStringLiteral("NENHUMA MOVIMENTAÇÃO REGISTRADA")});
    }
    const auto parts = [&part](const QString& title, const std::vector<StoredRecord>& records) {
        int number = 0;
        for (const StoredRecord& record : records) {
            part(title + QString::number(++number), record);
        }
    };
    parts(QStringLiteral("CARGO DE OFICIAL "), dossier.offices);
    parts(QStringLiteral("SOCIEDADE INTERNA "), dossier.societies);
    parts(QStringLiteral("DIRETORIA DE SOCIEDADE "), dossier.boards);
    parts(QStringLiteral("ESCOLA DOMINICAL "), dossier.school);
    parts(QStringLiteral("CONSENTIMENTO PARA MENSAGENS "), dossier.consent);
    parts(QStringLiteral("MENSAGEM ENVIADA "), dossier.messages);
    parts(QStringLiteral("ATA "), dossier.minutes);
    return rows;
}

// Its staging table starts with TBRel, so anonymiseMember empties it with the other staging
// tables.
const ReportDesigner& designerDRDadosMembro() {
    static const ReportDesigner designer{
        .name = QStringLiteral("DRDadosMembro"),
        .table = QStringLiteral("TBRelDados"),
        .caption = QStringLiteral("DADOS GUARDADOS DO MEMBRO"),
        .columns = {{QStringLiteral("Membro"), 76}, {QStringLiteral("Dados"), 104}},
        .fileName = QStringLiteral("dados-do-membro")};
    return designer;
}

// The columns a member row keeps when anonymised, compared without case; every other column except
// Membro is blanked.
const QStringList& columnsKeptOnAnonymising() {
    static const QStringList kept{QStringLiteral("Codigo"),
                                  QStringLiteral("registro"),
                                  QStringLiteral("Sexo"),
                                  QStringLiteral("Professo"),
                                  QStringLiteral("OndeCongrega"),
                                  QStringLiteral("dataCadastro"),
                                  QStringLiteral("AtaArrolamento"),
                                  QStringLiteral("Ativo"),
                                  QStringLiteral("Transferido"),
                                  QStringLiteral("excluido"),
                                  QStringLiteral("contagem"),
                                  QStringLiteral("falecido"),
                                  QStringLiteral("disciplina"),
                                  QStringLiteral("AtaDisciplina"),
                                  QStringLiteral("DataProfesso"),
                                  QStringLiteral("AtaProfesso"),
                                  QStringLiteral("DataTransferecia"),
                                  QStringLiteral("AtaTransferencia"),
                                  QStringLiteral("Destino"),
                                  QStringLiteral("DataExclusão"),
                                  QStringLiteral("AtaExclusão"),
                                  QStringLiteral("RolSeparado"),
                                  QStringLiteral("DataRol"),
                                  QStringLiteral("AtaRol"),
                                  QStringLiteral("Ano"),
                                  QStringLiteral("FormaAdmissao"),
                                  QStringLiteral("DataAdmissao")};
    return kept;
}

// Returns the result as default-constructed when no member has the code, refuses an active member
// (Ativo reading "SIM" in any case) and a member already bearing the anonymised name, and
// otherwise does the work inside the write unit.
AnonymiseResult anonymiseMember(DataStore& store, qint64 code, const QString& user,
                                const QDate& today) {
    AnonymiseResult result;
    WriteUnit unit(store);
    store.openRecordSet(QStringLiteral("Select * from TBMembros where Codigo = ?"),
                        CursorUse::Lookup, {code});
    RecordSet& rs = store.rs();
    if (rs.eof()) {
        return result;
    }
    // The name and roll number are read before the row is blanked: the name is needed for the
    // matches below and the roll for the log row.
    const QString name = rs.text(QStringLiteral("Membro"));
    const QString roll = rs.text(QStringLiteral("registro"));
    if (rs.text(QStringLiteral("Ativo")).trimmed().compare(u"SIM", Qt::CaseInsensitive) == 0) {
        result.outcome = AnonymiseOutcome::Active;
        return result;
    }
    if (name == kAnonymisedName) {
        result.outcome = AnonymiseOutcome::AlreadyAnonymised;
        return result;
    }
    // Every column of the row is visited, Membro taking the anonymised name and the unkept ones an
    // empty string.
    for (int column = 0; column < rs.fieldCount(); ++column) {
        const QString field = rs.fieldName(column);
        if (isColumn(field, QStringLiteral("Membro"))) {
            rs.setField(column, kAnonymisedName);
        } else if (!columnsKeptOnAnonymising().contains(field, Qt::CaseInsensitive)) {
            rs.setField(column, QString());
        }
    }
    rs.update();

    store.openRecordSet(QStringLiteral("Select * from TBOficiais where CodigoMembro = ?"),
                        CursorUse::Lookup, {code});
    // Each office row copies the member's name, so each is rewritten.
    for (RecordSet& officer = store.rs(); !officer.eof(); officer.moveNext()) {
        officer.setField(QStringLiteral("Membro"), kAnonymisedName);
        officer.update();
    }

    deleteMemberPhoto(store.connection(), code);

    // A Sunday-school student row copies the member's name and contacts.
    store.connection().execute(
        QStringLiteral("UPDATE TBEDAlunos SET Nome = ?, Nascimento = '', Pais = '', Fone = '' "
                       "WHERE CodigoMembro = ?"),
        {kAnonymisedName, code});

    // Whether the member accepted messages is theirs; the log keeps only what counts.
    store.connection().execute(
        QStringLiteral("DELETE FROM TBConsentimentos WHERE CodigoMembro = ?"), {code});
    store.connection().execute(
        QStringLiteral("UPDATE TBEnvios SET Endereco = '', Assunto = '', Detalhe = '' "
                       "WHERE CodigoMembro = ?"),
        {code});

    // Council and board positions name their holders by text only: the name is taken
    // out when it can be no one else's.
    bool namesake = false;
    // Stops at the first other member whose name sameName-matches; with such a namesake, the
    // positions and minute texts keep the name, as it could be theirs.
    store.openRecordSet(QStringLiteral("Select Membro from TBMembros where Codigo <> ?"),
                        CursorUse::List, {code});
    for (RecordSet& other = store.rs(); !other.eof() && !namesake; other.moveNext()) {
        namesake = sameName(other.text(0), name);
    }
    // With a namesake the call only reports; the flag is true only when positions hold the name
    // and a namesake exists. No namesake: names replaced, flag false; namesake and the name in
    // TBJunta: nothing replaced, flag true.
    result.namesakePositionsLeft = replaceInPositions(store, name, !namesake) && namesake;
    // The minutes: those who were present are his by code; a text names him only by name.
    store.connection().execute(
        QStringLiteral("UPDATE TBAtaPresencas SET Nome = ? WHERE CodigoMembro = ?"),
        {kAnonymisedName, code});
    // Minute texts name people only by text, so they change only when no namesake exists.
    if (!namesake) {
        replaceInMinuteTexts(store, name, kAnonymisedName);
    }

    // The staging tables keep the last printout of each report, names included.
    QStringList touched{QStringLiteral("TBMembros"),  QStringLiteral("TBOficiais"),
                        QStringLiteral("TBEDAlunos"), QStringLiteral("TBCargosConselho"),
                        QStringLiteral("TBJunta"),    QStringLiteral("TBConsentimentos"),
                        QStringLiteral("TBEnvios"),   QStringLiteral("TBFotosMembros"),
                        QStringLiteral("TBAtas"),     QStringLiteral("TBAtaPresencas")};
    // Every register table whose name starts with TBRel is emptied and added to the tables whose
    // leftovers are removed.
    for (const TableSpec& table : registerTables()) {
        if (table.name.startsWith(QStringLiteral("TBRel"), Qt::CaseInsensitive)) {
            store.connection().execute(QStringLiteral("DELETE FROM ") + table.name);
            touched << table.name;
        }
    }

    // The log row keeps the member's code, roll number, the day and the user.
    store.openRecordSet(QStringLiteral("Select * from TBAnonimizacoes"), CursorUse::Lookup);
    store.rs().addNew();
    store.rs().setField(QStringLiteral("CodigoMembro"), code);
    store.rs().setField(QStringLiteral("Registro"), roll);
    store.rs().setField(QStringLiteral("Data"), formatShortDate(today));
    store.rs().setField(QStringLiteral("Usuario"), user);
    store.rs().update();
    // The station's staged printouts are cleared only after the commit, and the leftovers are
    // removed last, for every table touched.
    unit.commit();
    // The printouts this station staged hold the name too.
    store.reportStage().clear();
    result.outcome = AnonymiseOutcome::Done;
    result.leftovers = removeErasedLeftovers(store, touched);
    return result;
}

}  // namespace velorina
