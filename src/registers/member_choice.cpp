#include "registers/member_choice.h"

#include <map>

namespace velorina {
namespace {

QString nameKey(const QString& name) {
    return name.trimmed().toCaseFolded();
}

QString birthText(const MemberFacts& member) {
    if (member.birthYear.trimmed().isEmpty()) {
        return QString();
    }
    QStringList parts;
    for (const QString& part : {member.birthDay, member.birthMonth, member.birthYear}) {
        if (!part.trimmed().isEmpty()) {
            parts << part.trimmed();
        }
    }
    return QStringLiteral("NASC. ") + parts.join(u'/');
}

}  // namespace

const QStringList& memberFactColumns() {
    static const QStringList columns{QStringLiteral("codigo"),   QStringLiteral("Membro"),
                                     QStringLiteral("registro"), QStringLiteral("Dia1"),
                                     QStringLiteral("Mes1"),     QStringLiteral("Ano1")};
    return columns;
}

MemberFacts memberFacts(const QStringList& row) {
    return {row.value(0).toLongLong(),
            row.value(1),
            row.value(2),
            row.value(3),
            row.value(4),
            row.value(5)};
}

bool sameName(const QString& a, const QString& b) {
    return nameKey(a) == nameKey(b);
}

std::vector<MemberEntry> memberEntries(const std::vector<MemberFacts>& members) {
    std::map<QString, int> bearers;
    for (const MemberFacts& member : members) {
        ++bearers[nameKey(member.name)];
    }
    std::vector<MemberEntry> entries;
    entries.reserve(members.size());
    std::map<QString, int> labels;
    for (const MemberFacts& member : members) {
        QString label = member.name.trimmed();
        if (bearers[nameKey(member.name)] > 1) {
            QStringList facts;
            if (!member.roll.trimmed().isEmpty()) {
                facts << QStringLiteral("ROL ") + member.roll.trimmed();
            }
            const QString birth = birthText(member);
            if (!birth.isEmpty()) {
                facts << birth;
            }
            if (!facts.isEmpty()) {
                label += QStringLiteral(" (") + facts.join(QStringLiteral(", ")) + u')';
            }
        }
        ++labels[nameKey(label)];
        entries.push_back({member.code, member.name, label});
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (labels[nameKey(entries[i].label)] > 1) {
            entries[i].label += QStringLiteral(" [CÓD. %1]").arg(members[i].code);
        }
    }
    return entries;
}

QStringList entryLabels(const std::vector<MemberEntry>& entries) {
    QStringList labels;
    for (const MemberEntry& entry : entries) {
        labels << entry.label;
    }
    return labels;
}

std::vector<size_t> entriesNamed(const std::vector<MemberEntry>& entries, int currentIndex,
                                 const QString& text) {
    if (currentIndex >= 0 && static_cast<size_t>(currentIndex) < entries.size() &&
        entries[static_cast<size_t>(currentIndex)].label == text) {
        return {static_cast<size_t>(currentIndex)};
    }
    std::vector<size_t> named;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (sameName(entries[i].label, text)) {
            return {i};
        }
        if (sameName(entries[i].name, text)) {
            named.push_back(i);
        }
    }
    return named;
}

}  // namespace velorina
