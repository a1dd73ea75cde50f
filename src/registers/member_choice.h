#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

#include <optional>
#include <vector>

namespace velorina {

class DataStore;

// What tells one member from another of the same name.
struct MemberFacts {
    qint64 code = 0;
    QString name;
    QString roll;  // roll number as stored, "1.234"
    QString birthDay;
    QString birthMonth;
    QString birthYear;
};

// A member offered in a drop-down: the entry shown and the member behind it.
struct MemberEntry {
    qint64 code = 0;
    QString name;   // the name as stored
    QString label;  // the entry's text
};

// The facts of the members the condition on TBMembros selects ("Ativo = ?"), in storage
// order unless the condition ends with its own order ("Ativo = ? order by Membro"); only the
// columns the facts hold are read. Throws DbError.
std::vector<MemberFacts> readMemberFacts(DataStore& store, const QString& condition,
                                         const QVariantList& params = {});

// What tells a member from namesakes, as every list shows it: "Nº 7, 2/MAIO/1961" (roll
// number and birth date, the parts stored), with "CÓD. 12" (the member's code) in place of
// a roll number that is not stored: "CÓD. 12" alone when neither is.
void appendNamesakeMarks(QString& to, QStringView roll, QStringView day, QStringView month,
                         QStringView year, qint64 code);

// As readMemberFacts, in name order as the register orders names (case and accents
// folded, blanks around a name aside), members of one name by code. Each name's order key
// is made once, so that the sort never compares the names themselves.
std::vector<MemberFacts> readMemberFactsByName(DataStore& store, const QString& condition,
                                               const QVariantList& params = {});

// One entry per member, in the order given. A name borne by one member shows as it is
// (without blanks around it); each namesake gets its marks in brackets after the name,
// "NOME (Nº 7, 2/MAIO/1961)", and its code too when those still leave two entries alike.
std::vector<MemberEntry> memberEntries(const std::vector<MemberFacts>& members);
QStringList entryLabels(const std::vector<MemberEntry>& entries);

// Whether two stored or typed names are the same name (blanks around them and letter case
// aside).
bool sameName(const QString& a, const QString& b);

// The entries a combo box's state names: the entry chosen when its text is still that
// entry's; otherwise every entry whose name or text is the typed text.
std::vector<size_t> entriesNamed(const std::vector<MemberEntry>& entries, int currentIndex,
                                 const QString& text);

}  // namespace velorina
