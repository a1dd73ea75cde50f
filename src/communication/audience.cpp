/*
 * Builds recipient lists for messages. readAudience reads the chosen group's member codes, every
 * member's messaging consent and the member rows. It keeps active or hand-picked members that
 * belong to the choice, and for birthday and wedding kinds only those whose anniversary falls in
 * the window, ordered by that day. Each recipient gets an e-mail and a WhatsApp reach from its
 * address and consent, which reachText and countAudience summarise.
 */
#include "communication/audience.h"

#include "communication/whatsapp_link.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/text_compare.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>

namespace velorina {
namespace {

// Upper-case Portuguese month names with index 0 for January, matched by monthNumber through
// compareText.
const QStringList& monthNames() {
    static const QStringList names{
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    return names;
}

// Numeric text is returned as it stands, so "13" gives 13 and a date built from it is invalid. A
// month name gives its number; anything else gives 0.
int monthNumber(const QString& text) {
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (number) {
        return value;
    }
    for (int month = 0; month < monthNames().size(); ++month) {
        if (compareText(monthNames().at(month), text.trimmed()) == 0) {
            return month + 1;
        }
    }
    return 0;
}

// A date kept whole (dd/MM/yyyy) or in parts; a missing year reads as 1900 so that the day
// and month still count.
QDate storedDate(const QString& whole, const QString& day, const QString& month,
                 const QString& year) {
    if (const QDate date = parseShortDate(whole); date.isValid()) {
        return date;
    }
    const int y = year.trimmed().toInt();
    // A day or month of 0 from unreadable parts makes the QDate invalid, which later drops the
    // member from date lists.
    return QDate(y > 0 ? y : 1900, monthNumber(month), day.trimmed().toInt());
}

// The day the anniversary of date falls on in year (29 February on 1 March otherwise).
QDate anniversaryIn(const QDate& date, int year) {
    const QDate day(year, date.month(), date.day());
    // Only 29 February can fail here, in a year without that day, and it then falls on 1 March.
    return day.isValid() ? day : QDate(year, 3, 1);
}

// The anniversary of date on or after from, within days days; invalid when none is.
QDate anniversaryWithin(const QDate& date, const QDate& from, int days) {
    if (!date.isValid()) {
        return {};
    }
    // Trying from's year and the next covers windows of up to a year. With from on 20 December, 30
    // days and a birthday on 5 January, this year's 5 January is before from, and next year's
    // falls inside and is returned.
    for (int year : {from.year(), from.year() + 1}) {
        const QDate day = anniversaryIn(date, year);
        // The window is half-open: from counts, but from plus days does not.
        if (day >= from && day < from.addDays(days)) {
            return day;
        }
    }
    return {};
}

// Kinds without a group table get empty SQL, so readAudience skips the group read.
QString groupSql(AudienceKind kind) {
    switch (kind) {
        case AudienceKind::Society:
            return QStringLiteral(
                "Select CodigoMembro from TBSociedadeMembros where Sociedade = ?");
        case AudienceKind::SchoolClass:
            return QStringLiteral(
                "Select a.CodigoMembro from TBEDMatriculas m join TBEDAlunos a on a.Codigo = "
                "m.CodigoAluno where m.CodigoClasse = ? and (m.Fim is null or m.Fim = '')");
        case AudienceKind::Council:
        // Council and Board share one query; groupParams tells them apart by office name.
        case AudienceKind::Board:
            return QStringLiteral(
                "Select CodigoMembro from TBOficiais where CargoOficial = ? and "
                "Ativo = 'SIM'");
        default:
            return {};
    }
}

QVariantList groupParams(const AudienceChoice& choice) {
    switch (choice.kind) {
        case AudienceKind::Society:
            // A society is matched by its name, a school class by its code.
            return {choice.name};
        case AudienceKind::SchoolClass:
            return {choice.code};
        case AudienceKind::Council:
            return {QStringLiteral("PRESBÍTERO")};
        case AudienceKind::Board:
            return {QStringLiteral("DIÁCONO")};
        default:
            return {};
    }
}

bool isYes(const QString& text) {
    return text.trimmed().compare(u"SIM", Qt::CaseInsensitive) == 0;
}

}  // namespace

QString audienceTitle(AudienceKind kind) {
    switch (kind) {
        case AudienceKind::BirthdaysToday:
            return QStringLiteral("Aniversariantes de hoje");
        case AudienceKind::BirthdaysWeek:
            return QStringLiteral("Aniversariantes da semana");
        case AudienceKind::BirthdaysMonth:
            return QStringLiteral("Aniversariantes do mês");
        case AudienceKind::WeddingsMonth:
            return QStringLiteral("Aniversários de casamento do mês");
        case AudienceKind::Congregation:
            return QStringLiteral("Uma congregação");
        case AudienceKind::Society:
            return QStringLiteral("Uma sociedade interna");
        case AudienceKind::SchoolClass:
            return QStringLiteral("Uma classe da Escola Dominical");
        case AudienceKind::Council:
            return QStringLiteral("O Conselho");
        case AudienceKind::Board:
            return QStringLiteral("A Junta Diaconal");
        case AudienceKind::AllActive:
            return QStringLiteral("Todos os membros ativos");
        case AudienceKind::HandPicked:
            return QStringLiteral("Membros escolhidos do rol");
    }
    return {};
}

// Lists all eleven kinds in a fixed order, each with a title in audienceTitle.
const std::vector<AudienceKind>& audienceKinds() {
    static const std::vector<AudienceKind> kinds{
        AudienceKind::BirthdaysToday, AudienceKind::BirthdaysWeek, AudienceKind::BirthdaysMonth,
        AudienceKind::WeddingsMonth,  AudienceKind::Congregation,  AudienceKind::Society,
        AudienceKind::SchoolClass,    AudienceKind::Council,       AudienceKind::Board,
        AudienceKind::AllActive,      AudienceKind::HandPicked};
    return kinds;
}

bool isUsableEmail(const QString& address) {
    static const QRegularExpression shape(QStringLiteral(
        "^[^@\\s<>(),;:\"\\[\\]]+@[^@\\s<>(),;:\"\\[\\]]+\\.[^@\\s<>(),;:\"\\[\\]]+$"));
    return shape.match(address.trimmed()).hasMatch();
}

int ageOnNextBirthday(const QDate& birth, const QDate& today) {
    // An unknown birth date, or a year up to 1900 (how a missing year is read), gives 0.
    if (!birth.isValid() || birth.year() <= 1900) {
        return 0;
    }
    // 367 days from today always reach the next anniversary, today's included. The age is that
    // year minus the birth year, e.g. 2025 − 1990 = 35.
    const QDate next = anniversaryWithin(birth, today, 367);
    return next.isValid() ? next.year() - birth.year() : 0;
}

std::vector<Recipient> readAudience(DataStore& store, const AudienceChoice& choice,
                                    const QDate& today) {
    std::vector<Recipient> all;
    std::map<qint64, MessageConsent> consents;
    // Member codes of the chosen society, class or office, plus any hand-picked codes.
    std::set<qint64> group;
    store.AbreDB();
    // On any exception the unit of work is abandoned and the exception rethrown; FechaDB is
    // reached only on success.
    try {
        if (const QString sql = groupSql(choice.kind); !sql.isEmpty()) {
            store.openRecordSet(sql, CursorUse::List, groupParams(choice));
            for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
                group.insert(rs.text(0).toLongLong());
            }
        }
        if (choice.kind == AudienceKind::HandPicked) {
            group.insert(choice.members.begin(), choice.members.end());
        }
        store.openRecordSet(
            QStringLiteral("Select CodigoMembro, Email, WhatsApp, Data from TBConsentimentos"),
            CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            // A later consent row for the same member overwrites an earlier one.
            consents[rs.text(0).toLongLong()] = {isYes(rs.text(1)), isYes(rs.text(2)),
                                                 parseShortDate(rs.text(3))};
        }
        store.openRecordSet(
            QStringLiteral("Select Codigo, Membro, Email, Celular, Nascimento, Dia1, NumeroMes, "
                           "Ano1, CAsamento, Dia2, Mes2, Ano2, Rua, bairro, CIDADE, "
                           "OndeCongrega, Ativo from TBMembros"),
            CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            Recipient r;
            r.code = rs.text(0).toLongLong();
            const bool picked = choice.kind == AudienceKind::HandPicked;
            // Hand-picked members are taken whether active or not; every other kind keeps only
            // members whose Ativo is SIM.
            if (picked ? !group.count(r.code) : !isYes(rs.text(16))) {
                continue;
            }
            // Group kinds also require the member's code to be in group.
            if ((choice.kind == AudienceKind::Society || choice.kind == AudienceKind::SchoolClass ||
                 choice.kind == AudienceKind::Council || choice.kind == AudienceKind::Board) &&
                !group.count(r.code)) {
                continue;
            }
            if (choice.kind == AudienceKind::Congregation &&
                compareText(rs.text(15).trimmed(), choice.name.trimmed()) != 0) {
                continue;
            }
            r.name = rs.text(1).trimmed();
            r.email = rs.text(2).trimmed();
            r.mobile = rs.text(3).trimmed();
            r.birth = storedDate(rs.text(4), rs.text(5), rs.text(6), rs.text(7));
            r.wedding = storedDate(rs.text(8), rs.text(9), rs.text(10), rs.text(11));
            r.street = rs.text(12).trimmed();
            r.district = rs.text(13).trimmed();
            r.city = rs.text(14).trimmed();
            all.push_back(std::move(r));
        }
    } catch (...) {
        store.abandonUnitOfWork();
        throw;
    }
    store.FechaDB();

    // The day each member's anniversary falls on, for the lists by date.
    const auto window = [&choice, &today]() -> std::pair<QDate, int> {
        // Sets the start and length of the date window: today only, seven days from today, or the
        // whole current month from its first day, so earlier days of the month still count. Other
        // kinds get length 0 and skip the date filter.
        switch (choice.kind) {
            case AudienceKind::BirthdaysToday:
                return {today, 1};
            case AudienceKind::BirthdaysWeek:
                return {today, 7};
            case AudienceKind::BirthdaysMonth:
            case AudienceKind::WeddingsMonth: {
                const QDate first(today.year(), today.month(), 1);
                return {first, first.daysInMonth()};
            }
            default:
                return {{}, 0};
        }
    }();
    std::vector<std::pair<QDate, Recipient>> chosen;
    for (Recipient& r : all) {
        QDate day;
        if (window.second > 0) {
            // The wedding list uses the wedding date, and birthday lists use the birth date. A 29
            // February birthday in a year without that day falls on 1 March, so it leaves a
            // February list.
            const QDate& date = choice.kind == AudienceKind::WeddingsMonth ? r.wedding : r.birth;
            day = anniversaryWithin(date, window.first, window.second);
            if (!day.isValid()) {
                continue;
            }
        }
        // Members with no consent row get MessageConsent{}.
        r.consent = consents.count(r.code) ? consents.at(r.code) : MessageConsent{};
        // The address is checked first: a bad address is NoAddress even with consent, and only a
        // usable address with consent is Yes.
        r.byEmail = !isUsableEmail(r.email) ? Reach::NoAddress
                    : r.consent.email       ? Reach::Yes
                                            : Reach::NoConsent;
        r.byWhatsApp = whatsAppNumber(r.mobile).isEmpty() ? Reach::NoAddress
                       : r.consent.whatsapp               ? Reach::Yes
                                                          : Reach::NoConsent;
        chosen.emplace_back(day, std::move(r));
    }
    // Sorts by anniversary day, then by name through compareText. For kinds without a window every
    // day is the same invalid QDate, so names alone decide, and equal names keep reading order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return compareText(a.second.name, b.second.name) < 0;
    });
    std::vector<Recipient> result;
    for (auto& [day, r] : chosen) {
        result.push_back(std::move(r));
    }
    return result;
}

QString reachText(const Recipient& r) {
    const bool email = r.byEmail == Reach::Yes;
    const bool whatsapp = r.byWhatsApp == Reach::Yes;
    if (email && whatsapp) {
        return QStringLiteral("E-mail e WhatsApp");
    }
    if (email) {
        return QStringLiteral("E-mail");
    }
    if (whatsapp) {
        return QStringLiteral("WhatsApp");
    }
    // The reason for each channel is kept apart: no e-mail address and a phone without consent
    // give "Nenhum: sem e-mail, sem consentimento para WhatsApp".
    const QString emailWhy = r.byEmail == Reach::NoAddress
                                 ? QStringLiteral("sem e-mail")
                                 : QStringLiteral("sem consentimento para e-mail");
    const QString whatsappWhy = r.byWhatsApp == Reach::NoAddress
                                    ? QStringLiteral("sem celular")
                                    : QStringLiteral("sem consentimento para WhatsApp");
    return QStringLiteral("Nenhum: %1, %2").arg(emailWhy, whatsappWhy);
}

AudienceCounts countAudience(const std::vector<Recipient>& recipients) {
    AudienceCounts counts;
    for (const Recipient& r : recipients) {
        ++counts.total;
        counts.byEmail += r.byEmail == Reach::Yes;
        counts.byWhatsApp += r.byWhatsApp == Reach::Yes;
        // Counts recipients who consent to neither channel, whatever their addresses.
        counts.withoutConsent += !r.consent.email && !r.consent.whatsapp;
    }
    return counts;
}

}  // namespace velorina
