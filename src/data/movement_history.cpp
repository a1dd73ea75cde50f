#include "data/movement_history.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"

#include <QDate>

namespace velorina {
namespace {

const QString kYes = QStringLiteral("SIM");
const QString kNo = QStringLiteral("NÃO");

bool yes(const QString& flag) {
    return flag.trimmed().compare(kYes, Qt::CaseInsensitive) == 0;
}

QString yearOfText(const QString& date) {
    const QDate parsed = parseShortDate(date.trimmed());
    return parsed.isValid() ? QString::number(parsed.year()) : QString();
}

HistoryRow fromRoll(const RollFacts& member, const QString& kind, const QString& date,
                    const QString& minute, bool communicant) {
    HistoryRow row;
    row.member = member.member;
    row.kind = kind;
    row.date = date.trimmed();
    row.minute = minute.trimmed();
    row.year = yearOfText(date);
    row.communicant = communicant ? kYes : kNo;
    row.source = history::kFromRoll;
    return row;
}

}  // namespace

std::vector<HistoryRow> historyFromRoll(const RollFacts& member) {
    std::vector<HistoryRow> rows;
    const QString admitted =
        member.dataAdmissao.trimmed().isEmpty() ? member.dataCadastro : member.dataAdmissao;
    const QDate admittedOn = parseShortDate(admitted.trimmed());
    const QDate professedOn = parseShortDate(member.dataProfesso.trimmed());
    // A profession of faith dated after the admission was made here; one dated before it (or
    // with the admission undated) came with the member.
    const bool professedHere =
        professedOn.isValid() && admittedOn.isValid() && professedOn >= admittedOn;
    bool communicant = yes(member.professo) && !professedHere;

    HistoryRow admission =
        fromRoll(member, history::kAdmission, admitted, member.ataArrolamento, communicant);
    admission.form = member.formaAdmissao.trimmed();
    rows.push_back(admission);
    if (professedHere) {
        rows.push_back(
            fromRoll(member, history::kProfession, member.dataProfesso, member.ataProfesso, false));
        communicant = true;
    }
    bool left = false;
    if (yes(member.transferido) && !member.dataTransferecia.trimmed().isEmpty()) {
        HistoryRow transfer = fromRoll(member, history::kTransfer, member.dataTransferecia,
                                       member.ataTransferencia, communicant);
        transfer.church = member.destino.trimmed();
        rows.push_back(transfer);
        left = true;
    }
    const bool separateRoll = yes(member.rolSeparado);
    if (separateRoll && !member.dataRol.trimmed().isEmpty()) {
        rows.push_back(
            fromRoll(member, history::kSeparateRoll, member.dataRol, member.ataRol, communicant));
        left = true;
    }
    const bool deceased = member.falecido.trimmed() == u"1";
    const bool hasExclusionDate = !member.dataExclusao.trimmed().isEmpty();
    if (deceased && hasExclusionDate) {
        rows.push_back(
            fromRoll(member, history::kDeath, member.dataExclusao, QString(), communicant));
        left = true;
    } else if (yes(member.excluido) && hasExclusionDate) {
        rows.push_back(fromRoll(
            member, separateRoll ? history::kExclusionFromSeparateRoll : history::kExclusion,
            member.dataExclusao, member.ataExclusao, communicant));
        left = true;
    } else if (member.disciplina.trimmed() == u"1" && hasExclusionDate) {
        rows.push_back(fromRoll(member, history::kDiscipline, member.dataExclusao,
                                member.ataDisciplina, communicant));
    }
    bool isYear = false;
    const int year = member.ano.trimmed().toInt(&isYear);
    if (left && yes(member.ativo) && isYear) {
        HistoryRow back = fromRoll(member, history::kReactivation,
                                   formatShortDate(QDate(year, 12, 31)), QString(), communicant);
        rows.push_back(back);
    }
    return rows;
}

namespace {

// The set rows are added through: it selects none.
void openForAdding(DataStore& store) {
    store.openRecordSet(QStringLiteral("Select * from TBMovimentos where Codigo = 0"),
                        CursorUse::Lookup);
}

void addRow(RecordSet& rs, const HistoryRow& row) {
    const auto set = [&rs](const QString& column, const QString& text) {
        rs.setField(column, text.isNull() ? QStringLiteral("") : text);
    };
    rs.addNew();
    rs.setField(QStringLiteral("CodigoMembro"), row.member);
    set(QStringLiteral("Tipo"), row.kind);
    set(QStringLiteral("Forma"), row.form);
    set(QStringLiteral("Data"), row.date);
    set(QStringLiteral("Ata"), row.minute);
    set(QStringLiteral("Ano"), row.year);
    set(QStringLiteral("Igreja"), row.church);
    set(QStringLiteral("Comungante"), row.communicant);
    set(QStringLiteral("Registrado"), row.recorded);
    set(QStringLiteral("Fonte"), row.source);
    rs.update();
}

}  // namespace

void insertHistoryRow(DataStore& store, const HistoryRow& row) {
    openForAdding(store);
    addRow(store.rs(), row);
}

void fillHistoryFromRoll(DataStore& store) {
    std::vector<RollFacts> members;
    store.openRecordSet(QStringLiteral("Select * from TBMembros order by Codigo"), CursorUse::List);
    RecordSet& rs = store.rs();
    // A column an older file lacks reads as empty.
    QStringList present;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        present << rs.fieldName(i).toLower();
    }
    const auto text = [&rs, &present](const char16_t* column) {
        const QString name = QString::fromUtf16(column);
        return present.contains(name.toLower()) ? rs.text(name) : QString();
    };
    for (; !rs.eof(); rs.moveNext()) {
        members.push_back({rs.value(QStringLiteral("Codigo")).toLongLong(),
                           text(u"FormaAdmissao"),
                           text(u"DataAdmissao"),
                           text(u"dataCadastro"),
                           text(u"AtaArrolamento"),
                           text(u"Professo"),
                           text(u"DataProfesso"),
                           text(u"AtaProfesso"),
                           text(u"Ativo"),
                           text(u"Transferido"),
                           text(u"DataTransferecia"),
                           text(u"AtaTransferencia"),
                           text(u"Destino"),
                           text(u"excluido"),
                           text(u"falecido"),
                           text(u"DataExclusão"),
                           text(u"AtaExclusão"),
                           text(u"RolSeparado"),
                           text(u"DataRol"),
                           text(u"AtaRol"),
                           text(u"disciplina"),
                           text(u"AtaDisciplina"),
                           text(u"Ano")});
    }
    const QString now = formatGeneralDateTime(QDateTime::currentDateTime());
    openForAdding(store);
    for (const RollFacts& member : members) {
        for (HistoryRow row : historyFromRoll(member)) {
            row.recorded = now;
            addRow(store.rs(), row);
        }
    }
}

}  // namespace velorina
