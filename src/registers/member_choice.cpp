#include "registers/member_choice.h"

#include <QHash>

namespace velorina {
namespace {

QString nameKey(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// The roll number and birth date that tell namesakes apart, "ROL 1.234, NASC. 3/MAIO/1990";
// empty when the member has neither.
QString tellingFacts(const MemberFacts& member) {
    QString facts;
    const QString roll = member.roll.trimmed();
    if (!roll.isEmpty()) {
        facts = QStringLiteral("ROL ") + roll;
    }
    if (member.birthYear.trimmed().isEmpty()) {
        return facts;
    }
    if (!facts.isEmpty()) {
        facts += QStringLiteral(", ");
    }
    facts += QStringLiteral("NASC. ");
    bool first = true;
    for (const QString* part : {&member.birthDay, &member.birthMonth, &member.birthYear}) {
        const QString trimmed = part->trimmed();
        if (!trimmed.isEmpty()) {
            if (!first) {
                facts += u'/';
            }
            facts += trimmed;
            first = false;
        }
    }
    return facts;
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
    // Each name is trimmed and folded once, and the counts are kept in hash tables, so a
    // roll of 100,000 members is labelled in one pass over it and one over its entries.
    std::vector<MemberEntry> entries;
    entries.reserve(members.size());
    std::vector<QString> keys;
    keys.reserve(members.size());
    QHash<QString, int> bearers;
    bearers.reserve(static_cast<qsizetype>(members.size()));
    for (const MemberFacts& member : members) {
        entries.push_back({member.code, member.name, member.name.trimmed()});
        keys.push_back(entries.back().label.toCaseFolded());
        ++bearers[keys.back()];
    }
    QHash<QString, int> labels;
    labels.reserve(static_cast<qsizetype>(members.size()));
    for (size_t i = 0; i < members.size(); ++i) {
        if (bearers.value(keys[i]) > 1) {
            const QString facts = tellingFacts(members[i]);
            if (!facts.isEmpty()) {
                QString& label = entries[i].label;
                label += QStringLiteral(" (") + facts + u')';
                keys[i] = nameKey(label);
            }
        }
        // A label left as the trimmed name keeps the name's key.
        ++labels[keys[i]];
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (labels.value(keys[i]) > 1) {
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
