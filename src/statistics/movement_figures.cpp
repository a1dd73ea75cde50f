#include "statistics/movement_figures.h"

#include "data/data_store.h"
#include "data/movement_history.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <utility>

namespace velorina {
namespace {

QString sexSuffix(const QString& sexo) {
    const QString sex = sexo.trimmed().toUpper();
    return sex == u"M" || sex == u"F" ? sex : QString();
}

// dd/MM/yyyy, the form the program writes, read without a regular expression: the history
// of a large roll is read on every opening of the sheet.
QDate quickDate(const QString& text) {
    if (text.size() == 10 && text.at(2) == u'/' && text.at(5) == u'/') {
        const int day = text.mid(0, 2).toInt();
        const int month = text.mid(3, 2).toInt();
        const int year = text.mid(6, 4).toInt();
        return QDate(year, month, day);
    }
    return dateOfText(text);
}

// The sheet's stem of an admission of this form, for a communicant or not; empty when the
// sheet has no line for it.
QString admissionStem(const QString& form, bool communicant) {
    static const std::map<QString, std::pair<QString, QString>> stems{
        {QStringLiteral("PROFISSÃO DE FÉ"), {QStringLiteral("txtCAProfFe"), QString()}},
        {QStringLiteral("PROFISSÃO DE FÉ E BATISMO"),
         {QStringLiteral("txtCAProfFeBat"), QString()}},
        {QStringLiteral("BATISMO"), {QString(), QStringLiteral("txtNABatismo")}},
        {QStringLiteral("TRANSFERÊNCIA"),
         {QStringLiteral("txtCATransf"), QStringLiteral("txtNATransf")}},
        {QStringLiteral("JURISDIÇÃO"),
         {QStringLiteral("txtCAJuris"), QStringLiteral("txtNAJuris")}},
        {QStringLiteral("JURISDIÇÃO EX-OFÍCIO"),
         {QStringLiteral("txtCAJurisEx"), QStringLiteral("txtNAJuris")}},
        {QStringLiteral("RESTAURAÇÃO"), {QStringLiteral("txtCARestaur"), QString()}},
        {QStringLiteral("DESIGNAÇÃO PRESBITERIAL"), {QStringLiteral("txtCADesig"), QString()}},
    };
    const auto found = stems.find(form.trimmed().toUpper());
    if (found == stems.end()) {
        return {};
    }
    return communicant ? found->second.first : found->second.second;
}

// How the form of admission fixes the standing: profession of faith makes a communicant,
// baptism (of a child) a non-communicant; other forms keep the standing registered.
bool communicantOnAdmission(const QString& form, bool registered) {
    const QString upper = form.trimmed().toUpper();
    if (upper.startsWith(QStringLiteral("PROFISSÃO DE FÉ"))) {
        return true;
    }
    if (upper == u"BATISMO") {
        return false;
    }
    return registered;
}

// A member's standing while the history is followed.
struct Standing {
    bool onRoll = false;
    bool communicant = false;
    bool leftByTransfer = false;
};

void countOn(RollTotals& totals, const Standing& standing) {
    if (standing.onRoll) {
        ++(standing.communicant ? totals.communicants : totals.nonCommunicants);
    }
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
    static const QStringList fields = [] {
        QStringList all;
        for (const char* stem :
             {"txtCAProfFe", "txtCAProfFeBat", "txtCATransf", "txtCAJuris", "txtCAJurisEx",
              "txtCARestaur", "txtCADesig", "txtCETransf", "txtCEFalec", "txtCEExcl",
              "txtNABatismo", "txtNATransf", "txtNAJuris", "txtNEProfFe", "txtNETransf",
              "txtNEFalec", "txtNEExcl"}) {
            all << QString::fromLatin1(stem) + u'M' << QString::fromLatin1(stem) + u'F';
        }
        all << QStringLiteral("txtOrdenacao") << QStringLiteral("txtCTotalInicio")
            << QStringLiteral("txtCTotalFim") << QStringLiteral("txtNTotalInicio")
            << QStringLiteral("txtNTotalFim");
        return all;
    }();
    return fields;
}

YearFigures figuresOfYear(int year, std::vector<HistoryFact> history,
                          const std::vector<OfficerFacts>& officers) {
    YearFigures result;
    std::map<QString, int>& figures = result.figures;
    for (const QString& field : computedFields()) {
        figures[field] = 0;
    }
    // An admission that is none ("JÁ ERA MEMBRO", or no form) counts from before any date.
    const QDate always(1, 1, 1);
    for (HistoryFact& fact : history) {
        if (fact.kind == history::kAdmission && admissionStem(fact.form, true).isEmpty() &&
            admissionStem(fact.form, false).isEmpty()) {
            fact.date = always;
        }
    }
    std::stable_sort(history.begin(), history.end(),
                     [](const HistoryFact& a, const HistoryFact& b) {
                         if (a.member != b.member) {
                             return a.member < b.member;
                         }
                         return a.date < b.date;
                     });
    const QDate firstDay(year, 1, 1);
    const QDate lastDay(year, 12, 31);
    size_t i = 0;
    while (i < history.size()) {
        const qint64 member = history[i].member;
        const QString sex = sexSuffix(history[i].sexo);
        Standing standing;
        bool startCounted = false;
        for (; i < history.size() && history[i].member == member; ++i) {
            const HistoryFact& fact = history[i];
            if (!fact.date.isValid()) {
                continue;
            }
            if (!startCounted && fact.date >= firstDay) {
                if (!sex.isEmpty()) {
                    countOn(result.start, standing);
                }
                startCounted = true;
            }
            if (fact.date > lastDay) {
                continue;
            }
            const bool counted = !sex.isEmpty() && fact.date >= firstDay;
            const auto count = [&](const QString& stem) {
                if (counted && !stem.isEmpty()) {
                    ++figures[stem + sex];
                }
            };
            const QString block =
                standing.communicant ? QStringLiteral("txtCE") : QStringLiteral("txtNE");
            if (fact.kind == history::kAdmission) {
                standing.onRoll = true;
                standing.communicant = communicantOnAdmission(fact.form, fact.communicant);
                count(admissionStem(fact.form, standing.communicant));
            } else if (fact.kind == history::kProfession) {
                if (!standing.communicant) {
                    count(QStringLiteral("txtCAProfFe"));
                    if (standing.onRoll) {
                        count(QStringLiteral("txtNEProfFe"));
                    }
                }
                standing.communicant = true;
            } else if (fact.kind == history::kTransfer || fact.kind == history::kDeath ||
                       fact.kind == history::kExclusion || fact.kind == history::kSeparateRoll) {
                if (standing.onRoll) {
                    const QString what = fact.kind == history::kTransfer ? QStringLiteral("Transf")
                                         : fact.kind == history::kDeath  ? QStringLiteral("Falec")
                                                                         : QStringLiteral("Excl");
                    count(block + what);
                    standing.onRoll = false;
                    standing.leftByTransfer = fact.kind == history::kTransfer;
                }
            } else if (fact.kind == history::kReactivation) {
                if (!standing.onRoll) {
                    count(standing.leftByTransfer
                              ? admissionStem(QStringLiteral("TRANSFERÊNCIA"), standing.communicant)
                              : admissionStem(QStringLiteral("RESTAURAÇÃO"), standing.communicant));
                    standing.onRoll = true;
                }
            }
        }
        if (sex.isEmpty()) {
            continue;
        }
        if (!startCounted) {
            countOn(result.start, standing);
        }
        countOn(result.end, standing);
    }
    figures[QStringLiteral("txtCTotalInicio")] = result.start.communicants;
    figures[QStringLiteral("txtNTotalInicio")] = result.start.nonCommunicants;
    figures[QStringLiteral("txtCTotalFim")] = result.end.communicants;
    figures[QStringLiteral("txtNTotalFim")] = result.end.nonCommunicants;

    std::map<std::pair<QString, QString>, QDate> firstInvestiture;
    for (const OfficerFacts& officer : officers) {
        const QDate invested = dateOfText(officer.dataInvestidura);
        if (!invested.isValid()) {
            continue;
        }
        const auto key =
            std::make_pair(officer.member.trimmed().toUpper(), officer.office.trimmed().toUpper());
        const auto found = firstInvestiture.find(key);
        if (found == firstInvestiture.end() || invested < found->second) {
            firstInvestiture[key] = invested;
        }
    }
    int ordained = 0;
    for (const auto& [officer, invested] : firstInvestiture) {
        ordained += invested.year() == year ? 1 : 0;
    }
    figures[QStringLiteral("txtOrdenacao")] = ordained;
    return result;
}

YearFigures figuresOfYear(DataStore& store, int year) {
    std::vector<HistoryFact> history;
    std::vector<OfficerFacts> officers;
    store.AbreDB();
    store.openRecordSet(
        QStringLiteral("Select h.CodigoMembro, m.Sexo, h.Tipo, h.Forma, h.Data, h.Comungante "
                       "from TBMovimentos h inner join TBMembros m on m.Codigo = h.CodigoMembro"),
        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        history.push_back({rs.value(0).toLongLong(), rs.text(1), rs.text(2), rs.text(3),
                           quickDate(rs.text(4)), rs.text(5) == u"SIM"});
    }
    store.openRecordSet(QStringLiteral("Select * from TBOficiais"), CursorUse::List);
    RecordSet& rs = store.rs();
    bool byCode = false;
    for (int column = 0; column < rs.fieldCount(); ++column) {
        byCode = byCode || rs.fieldName(column).compare(u"CodigoMembro", Qt::CaseInsensitive) == 0;
    }
    for (; !rs.eof(); rs.moveNext()) {
        QString member = byCode ? rs.text(QStringLiteral("CodigoMembro")).trimmed() : QString();
        member =
            member.isEmpty() ? rs.text(QStringLiteral("Membro")) : QStringLiteral("#") + member;
        officers.push_back({member, rs.text(QStringLiteral("CargoOficial")),
                            rs.text(QStringLiteral("DataInvestidura"))});
    }
    store.FechaDB();
    return figuresOfYear(year, std::move(history), officers);
}

}  // namespace velorina
