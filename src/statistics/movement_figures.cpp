#include "statistics/movement_figures.h"

#include "data/data_store.h"
#include "data/movement_history.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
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

// What a form of admission means for the sheet: its line for a communicant and for a
// non-communicant (empty when the sheet has none), and the standing it gives.
struct AdmissionForm {
    QString communicantStem;
    QString nonCommunicantStem;
    enum class Standing {
        AsRegistered,
        Communicant,
        NonCommunicant
    } standing = Standing::AsRegistered;

    bool countsAsAdmission() const {
        return !communicantStem.isEmpty() || !nonCommunicantStem.isEmpty();
    }
    const QString& stem(bool communicant) const {
        return communicant ? communicantStem : nonCommunicantStem;
    }
    // Profession of faith makes a communicant, baptism (of a child) a non-communicant; other
    // forms keep the standing registered.
    bool communicantOnAdmission(bool registered) const {
        return standing == Standing::AsRegistered ? registered : standing == Standing::Communicant;
    }
};

AdmissionForm admissionFormOf(const QString& text) {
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
    const QString upper = text.trimmed().toUpper();
    AdmissionForm form;
    if (const auto found = stems.find(upper); found != stems.end()) {
        form.communicantStem = found->second.first;
        form.nonCommunicantStem = found->second.second;
    }
    if (upper.startsWith(QStringLiteral("PROFISSÃO DE FÉ"))) {
        form.standing = AdmissionForm::Standing::Communicant;
    } else if (upper == u"BATISMO") {
        form.standing = AdmissionForm::Standing::NonCommunicant;
    }
    return form;
}

// The forms of a history, each distinct text read once: a roll has a handful of them.
class AdmissionForms {
  public:
    const AdmissionForm& of(const QString& text) {
        auto found = forms_.find(text);
        if (found == forms_.end()) {
            found = forms_.emplace(text, admissionFormOf(text)).first;
        }
        return found->second;
    }

  private:
    std::map<QString, AdmissionForm> forms_;
};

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

namespace {

// Each member's rows in date order, kept in the order given where the dates are equal. An
// admission that is none ("JÁ ERA MEMBRO", or no form) or that was taken from the roll
// counts from before any date.
class FollowedHistory {
  public:
    explicit FollowedHistory(const std::vector<HistoryFact>& history) : history_(history) {
        steps_.reserve(history.size());
        for (size_t row = 0; row < history.size(); ++row) {
            const HistoryFact& fact = history[row];
            const AdmissionForm* form =
                fact.kind == history::kAdmission ? &forms_.of(fact.form) : nullptr;
            const bool always = form != nullptr && (!form->countsAsAdmission() || fact.fromRoll);
            if (!always && !fact.date.isValid()) {
                continue;
            }
            steps_.push_back({fact.member,
                              always ? std::numeric_limits<qint64>::min() : fact.date.toJulianDay(),
                              row, form, stepKind(fact.kind), sexOf(fact.sexo)});
        }
        std::sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) {
            return std::tie(a.member, a.day, a.row) < std::tie(b.member, b.day, b.row);
        });
    }

    // Counts the movements from firstDay to lastDay (Julian days) into result's figures, and
    // the roll before firstDay and after lastDay into its totals. The members on the roll
    // after lastDay are added to onRoll when it is given.
    // The minutes behind each figure are listed only when withMinutes is set: the sheet
    // shows them, the charts do not.
    void count(qint64 firstDay, qint64 lastDay, YearFigures& result, bool withMinutes,
               std::vector<qint64>* onRoll = nullptr) {
        std::map<QString, int>& figures = result.figures;
        // The minutes already listed under each field, so that a large roll whose history
        // cites many minutes is not searched list by list.
        QHash<QString, QSet<QString>> listed;
        const AdmissionForm& byTransfer = forms_.of(QStringLiteral("TRANSFERÊNCIA"));
        const AdmissionForm& byRestoration = forms_.of(QStringLiteral("RESTAURAÇÃO"));
        size_t i = 0;
        while (i < steps_.size()) {
            const qint64 member = steps_[i].member;
            const QString& sex = *steps_[i].sex;
            Standing standing;
            bool startCounted = false;
            for (; i < steps_.size() && steps_[i].member == member; ++i) {
                const Step& step = steps_[i];
                const HistoryFact& fact = history_[step.row];
                if (!startCounted && step.day >= firstDay) {
                    if (!sex.isEmpty()) {
                        countOn(result.start, standing);
                    }
                    startCounted = true;
                }
                if (step.day > lastDay) {
                    continue;
                }
                const bool counted = !sex.isEmpty() && step.day >= firstDay;
                const auto count = [&](const QString& stem) {
                    if (counted && !stem.isEmpty()) {
                        const QString field = stem + sex;
                        ++figures[field];
                        const QString minute = withMinutes ? fact.minute.trimmed() : QString();
                        if (!minute.isEmpty()) {
                            QSet<QString>& seen = listed[field];
                            if (!seen.contains(minute)) {
                                seen.insert(minute);
                                result.minutes[field] << minute;
                            }
                        }
                    }
                };
                if (step.form != nullptr) {
                    standing.onRoll = true;
                    if (fact.fromRoll) {
                        standing.communicant = fact.communicant;
                    } else {
                        standing.communicant = step.form->communicantOnAdmission(fact.communicant);
                        count(step.form->stem(standing.communicant));
                    }
                } else if (step.kind == Kind::Profession) {
                    if (!standing.communicant) {
                        count(QStringLiteral("txtCAProfFe"));
                        if (standing.onRoll) {
                            count(QStringLiteral("txtNEProfFe"));
                        }
                    }
                    standing.communicant = true;
                } else if (step.kind == Kind::Transfer || step.kind == Kind::Death ||
                           step.kind == Kind::Exclusion) {
                    if (standing.onRoll) {
                        const QString what = step.kind == Kind::Transfer ? QStringLiteral("Transf")
                                             : step.kind == Kind::Death  ? QStringLiteral("Falec")
                                                                         : QStringLiteral("Excl");
                        count((standing.communicant ? QStringLiteral("txtCE")
                                                    : QStringLiteral("txtNE")) +
                              what);
                        standing.onRoll = false;
                        standing.leftByTransfer = step.kind == Kind::Transfer;
                    }
                } else if (step.kind == Kind::Reactivation) {
                    if (!standing.onRoll) {
                        count((standing.leftByTransfer ? byTransfer : byRestoration)
                                  .stem(standing.communicant));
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
            if (onRoll != nullptr && standing.onRoll) {
                onRoll->push_back(member);
            }
        }
    }

  private:
    // What a row does to the member's standing, read once from its Tipo rather than on every
    // year counted. A separate roll takes the member off the roll as an exclusion does.
    enum class Kind { Profession, Transfer, Death, Exclusion, Reactivation, Other };
    static Kind stepKind(const QString& kind) {
        if (kind == history::kProfession) {
            return Kind::Profession;
        }
        if (kind == history::kTransfer) {
            return Kind::Transfer;
        }
        if (kind == history::kDeath) {
            return Kind::Death;
        }
        if (kind == history::kExclusion || kind == history::kSeparateRoll) {
            return Kind::Exclusion;
        }
        return kind == history::kReactivation ? Kind::Reactivation : Kind::Other;
    }
    // The member's "M" or "F" suffix, or an empty one, shared by all his steps.
    static const QString* sexOf(const QString& sexo) {
        static const QString male = QStringLiteral("M");
        static const QString female = QStringLiteral("F");
        static const QString none;
        const QString sex = sexSuffix(sexo);
        return sex.isEmpty() ? &none : (sex == male ? &male : &female);
    }

    struct Step {
        qint64 member;
        qint64 day;
        size_t row;
        const AdmissionForm* form;
        Kind kind;
        const QString* sex;
    };
    const std::vector<HistoryFact>& history_;
    AdmissionForms forms_;
    std::vector<Step> steps_;
};

YearFigures emptyFigures() {
    YearFigures result;
    for (const QString& field : computedFields()) {
        result.figures[field] = 0;
    }
    return result;
}

void setTotals(YearFigures& result) {
    std::map<QString, int>& figures = result.figures;
    figures[QStringLiteral("txtCTotalInicio")] = result.start.communicants;
    figures[QStringLiteral("txtNTotalInicio")] = result.start.nonCommunicants;
    figures[QStringLiteral("txtCTotalFim")] = result.end.communicants;
    figures[QStringLiteral("txtNTotalFim")] = result.end.nonCommunicants;
}

// Each officer's (by member and office) first investiture.
std::map<std::pair<QString, QString>, QDate> firstInvestitures(
    const std::vector<OfficerFacts>& officers) {
    std::map<std::pair<QString, QString>, QDate> first;
    for (const OfficerFacts& officer : officers) {
        const QDate invested = dateOfText(officer.dataInvestidura);
        if (!invested.isValid()) {
            continue;
        }
        const auto key =
            std::make_pair(officer.member.trimmed().toUpper(), officer.office.trimmed().toUpper());
        const auto found = first.find(key);
        if (found == first.end() || invested < found->second) {
            first[key] = invested;
        }
    }
    return first;
}

int ordainedIn(int year, const std::map<std::pair<QString, QString>, QDate>& first) {
    int ordained = 0;
    for (const auto& [officer, invested] : first) {
        ordained += invested.year() == year ? 1 : 0;
    }
    return ordained;
}

CountedYears countedYears(int firstYear, int lastYear, const CountingFacts& facts,
                          const QDate* rollDay) {
    FollowedHistory followed(facts.history);
    const auto investitures = firstInvestitures(facts.officers);
    std::vector<YearFigures> years;
    for (int year = firstYear; year <= lastYear; ++year) {
        YearFigures result = emptyFigures();
        followed.count(QDate(year, 1, 1).toJulianDay(), QDate(year, 12, 31).toJulianDay(), result,
                       rollDay == nullptr);
        setTotals(result);
        result.figures[QStringLiteral("txtOrdenacao")] = ordainedIn(year, investitures);
        years.push_back(std::move(result));
    }
    CountedYears counted{std::move(years), {}};
    if (rollDay != nullptr) {
        YearFigures unused;
        followed.count(rollDay->toJulianDay(), rollDay->toJulianDay(), unused, false,
                       &counted.onRoll);
    }
    return counted;
}

}  // namespace

YearFigures figuresOfYear(int year, std::vector<HistoryFact> history,
                          const std::vector<OfficerFacts>& officers) {
    return figuresOfYears(year, year, {std::move(history), officers}).front();
}

std::vector<YearFigures> figuresOfYears(int firstYear, int lastYear, const CountingFacts& facts) {
    return countedYears(firstYear, lastYear, facts, nullptr).years;
}

CountedYears figuresOfYears(int firstYear, int lastYear, const CountingFacts& facts,
                            const QDate& rollDay) {
    return countedYears(firstYear, lastYear, facts, &rollDay);
}

CountingFacts readCountingFacts(DataStore& store) {
    return readCountingFacts(store, QString(), {});
}

CountingFacts readCountingFacts(DataStore& store, const QString& moreColumns,
                                const std::function<void(const RecordSet&)>& eachMember) {
    CountingFacts facts;
    std::vector<HistoryFact>& history = facts.history;
    std::vector<OfficerFacts>& officers = facts.officers;
    store.AbreDB();
    // The members' sex is read on its own rather than joined to each history row: the
    // engine then walks the narrow index on code and sex instead of every page of the roll.
    static const QString male = QStringLiteral("M");
    static const QString female = QStringLiteral("F");
    std::unordered_map<qint64, const QString*> sexes;
    store.openRecordSet(
        QStringLiteral("Select Codigo, Sexo") +
            (moreColumns.isEmpty() ? QString() : QStringLiteral(", ") + moreColumns) +
            QStringLiteral(" from TBMembros"),
        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        if (eachMember) {
            eachMember(rs);
        }
        const QString sex = sexSuffix(rs.text(1));
        sexes.emplace(rs.value(0).toLongLong(),
                      sex.isEmpty() ? nullptr : (sex == male ? &male : &female));
    }
    // The standing and the source come as 0 or 1, compared by the engine: the history of a
    // large roll is read on every opening of the sheet and the charts.
    store.openRecordSet(QStringLiteral("Select CodigoMembro, Tipo, Forma, Data, CASE WHEN "
                                       "Comungante = 'SIM' THEN 1 ELSE 0 END, CASE WHEN Fonte "
                                       "= ? THEN 1 ELSE 0 END, Ata from TBMovimentos"),
                        CursorUse::List, {history::kFromRoll});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const qint64 member = rs.value(0).toLongLong();
        const auto sex = sexes.find(member);
        if (sex == sexes.end()) {
            continue;  // a row of a member no longer in the roll
        }
        history.push_back({member, sex->second != nullptr ? *sex->second : QString(), rs.text(1),
                           rs.text(2), quickDate(rs.text(3)), rs.value(4).toInt() == 1,
                           rs.value(5).toInt() == 1, rs.text(6)});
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
    return facts;
}

YearFigures figuresOfYear(DataStore& store, int year) {
    return figuresOfYears(year, year, readCountingFacts(store)).front();
}

}  // namespace velorina
