#include "registers/member_choice.h"

#include "data/data_store.h"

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

std::vector<MemberFacts> readMemberFacts(DataStore& store, const QString& condition,
                                         const QVariantList& params) {
    std::vector<MemberFacts> members;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select Codigo, Membro, registro, Dia1, Mes1, Ano1 "
                                       "from TBMembros where ") +
                            condition,
                        CursorUse::List, params);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        members.push_back(
            {rs.value(0).toLongLong(), rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5)});
    }
    store.FechaDB();
    return members;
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
