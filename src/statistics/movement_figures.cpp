#include "statistics/movement_figures.h"

#include "data/data_store.h"

#include <QRegularExpression>

#include <set>
#include <utility>

namespace velorina {
namespace {

const QString kYes = QStringLiteral("SIM");

QString sexSuffix(const QString& sexo) {
    const QString sex = sexo.trimmed().toUpper();
    return sex == u"M" || sex == u"F" ? sex : QString();
}

bool yes(const QString& flag) {
    return flag.trimmed().compare(kYes, Qt::CaseInsensitive) == 0;
}

bool inYear(const QDate& date, int year) {
    return date.isValid() && date.year() == year;
}

}  // namespace

QDate dateOfText(const QString& text) {
    static const QRegularExpression brazilian(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\D.*)?$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\D.*)?$)"));
    if (const QRegularExpressionMatch match = brazilian.match(text); match.hasMatch()) {
        return QDate(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    }
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch()) {
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    }
    return {};
}

const QStringList& computedFields() {
    static const QStringList fields{
        QStringLiteral("txtCAProfFeM"), QStringLiteral("txtCAProfFeF"),
        QStringLiteral("txtCATransfM"), QStringLiteral("txtCATransfF"),
        QStringLiteral("txtCETransfM"), QStringLiteral("txtCETransfF"),
        QStringLiteral("txtCEFalecM"),  QStringLiteral("txtCEFalecF"),
        QStringLiteral("txtCEExclM"),   QStringLiteral("txtCEExclF"),
        QStringLiteral("txtNATransfM"), QStringLiteral("txtNATransfF"),
        QStringLiteral("txtNEProfFeM"), QStringLiteral("txtNEProfFeF"),
        QStringLiteral("txtNETransfM"), QStringLiteral("txtNETransfF"),
        QStringLiteral("txtNEFalecM"),  QStringLiteral("txtNEFalecF"),
        QStringLiteral("txtNEExclM"),   QStringLiteral("txtNEExclF"),
        QStringLiteral("txtOrdenacao"),
    };
    return fields;
}

std::map<QString, int> figuresOfYear(int year, const std::vector<MemberFacts>& members,
                                     const std::vector<OfficerFacts>& officers) {
    std::map<QString, int> figures;
    for (const QString& field : computedFields()) {
        figures[field] = 0;
    }
    for (const MemberFacts& member : members) {
        const QString sex = sexSuffix(member.sexo);
        if (sex.isEmpty()) {
            continue;
        }
        const bool communicant = yes(member.professo);
        const QDate professed = dateOfText(member.dataProfesso);
        if (inYear(professed, year)) {
            ++figures[QStringLiteral("txtCAProfFe") + sex];
            ++figures[QStringLiteral("txtNEProfFe") + sex];
        }
        const QDate registered = dateOfText(member.dataCadastro);
        if (inYear(registered, year)) {
            const bool professedSince = professed.isValid() && professed >= registered;
            const bool communicantThen = communicant && !professedSince;
            ++figures[(communicantThen ? QStringLiteral("txtCATransf")
                                       : QStringLiteral("txtNATransf")) +
                      sex];
        }
        const QString block = communicant ? QStringLiteral("txtCE") : QStringLiteral("txtNE");
        if (yes(member.transferido) && inYear(dateOfText(member.dataTransferecia), year)) {
            ++figures[block + QStringLiteral("Transf") + sex];
        }
        const bool deceased = member.falecido.trimmed() == u"1";
        if (inYear(dateOfText(member.dataExclusao), year)) {
            if (deceased) {
                ++figures[block + QStringLiteral("Falec") + sex];
            } else if (yes(member.excluido)) {
                ++figures[block + QStringLiteral("Excl") + sex];
            }
        }
    }
    std::set<std::pair<QString, QDate>> ordained;
    for (const OfficerFacts& officer : officers) {
        const QDate invested = dateOfText(officer.dataInvestidura);
        if (inYear(invested, year)) {
            ordained.insert({officer.membro.trimmed().toUpper(), invested});
        }
    }
    figures[QStringLiteral("txtOrdenacao")] = static_cast<int>(ordained.size());
    return figures;
}

std::map<QString, int> figuresOfYear(DataStore& store, int year) {
    std::vector<MemberFacts> members;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBMembros"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        members.push_back(
            {rs.text(QStringLiteral("Sexo")), rs.text(QStringLiteral("Professo")),
             rs.text(QStringLiteral("dataCadastro")), rs.text(QStringLiteral("DataProfesso")),
             rs.text(QStringLiteral("Transferido")), rs.text(QStringLiteral("DataTransferecia")),
             rs.text(QStringLiteral("excluido")), rs.text(QStringLiteral("falecido")),
             rs.text(QStringLiteral("DataExclusão"))});
    }
    store.FechaDB();

    std::vector<OfficerFacts> officers;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBOficiais"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        officers.push_back(
            {rs.text(QStringLiteral("Membro")), rs.text(QStringLiteral("DataInvestidura"))});
    }
    store.FechaDB();
    return figuresOfYear(year, members, officers);
}

}  // namespace velorina
