/*
 * Computes and stores quorum rules, which are a simple majority, a fixed minimum or a fraction of
 * the members. quorumRequired turns a rule and a member count into the number that must be
 * present, and quorumMet compares the attendance with that number. ruleKindText and ruleValueText
 * produce the two stored columns, which readQuorumRule parses back, refusing any value it cannot
 * read. quorumRuleWords gives the rule's wording in Portuguese.
 */
#include "minutes/quorum_rule.h"

#include <QStringList>

namespace velorina {

// Bodies other than the assembly get the default-constructed rule, the same one that MAIORIA reads
// as.
QuorumRule defaultQuorumRule(MinuteBody body) {
    if (body == MinuteBody::Assembly) {
        return {.kind = QuorumRule::Kind::Fraction, .numerator = 1, .denominator = 3};
    }
    return {};
}

int quorumRequired(const QuorumRule& rule, int members) {
    // A negative member count is treated as none.
    const int counted = std::max(members, 0);
    switch (rule.kind) {
        case QuorumRule::Kind::Majority:
            // Seven members need 4 and eight need 5; no members need none.
            return counted == 0 ? 0 : counted / 2 + 1;
        case QuorumRule::Kind::Minimum:
            // A negative minimum requires nobody.
            return std::max(rule.minimum, 0);
        case QuorumRule::Kind::Fraction: {
            // A fraction with a zero or negative part requires nobody.
            if (rule.denominator <= 0 || rule.numerator <= 0) {
                return 0;
            }
            // Rounded to the nearest whole member, a half going up: 10 / 3 gives 3, 11 / 3 4.
            const long long twice = 2LL * counted * rule.numerator;
            return static_cast<int>((twice + rule.denominator) / (2LL * rule.denominator));
        }
    }
    return 0;
}

bool quorumMet(const QuorumRule& rule, int members, int present) {
    return present >= quorumRequired(rule, members);
}

QString ruleKindText(const QuorumRule& rule) {
    switch (rule.kind) {
        case QuorumRule::Kind::Majority:
            return QStringLiteral("MAIORIA");
        case QuorumRule::Kind::Minimum:
            return QStringLiteral("MINIMO");
        case QuorumRule::Kind::Fraction:
            return QStringLiteral("FRACAO");
    }
    return {};
}

QString ruleValueText(const QuorumRule& rule) {
    switch (rule.kind) {
        case QuorumRule::Kind::Majority:
            // A majority needs no value, so its stored value is empty.
            return {};
        case QuorumRule::Kind::Minimum:
            return QString::number(rule.minimum);
        case QuorumRule::Kind::Fraction:
            return QStringLiteral("%1/%2").arg(rule.numerator).arg(rule.denominator);
    }
    return {};
}

std::optional<QuorumRule> readQuorumRule(const QString& kind, const QString& value) {
    // The kind is matched after trimming and upper-casing. MAIORIA ignores the value, and an
    // unknown kind gives nullopt.
    const QString name = kind.trimmed().toUpper();
    if (name == u"MAIORIA") {
        return QuorumRule{};
    }
    bool ok = false;
    if (name == u"MINIMO") {
        const int minimum = value.trimmed().toInt(&ok);
        if (!ok || minimum < 0) {
            return std::nullopt;
        }
        return QuorumRule{.kind = QuorumRule::Kind::Minimum, .minimum = minimum};
    }
    if (name == u"FRACAO") {
        // The value must be exactly two whole numbers around one slash. Both must be positive, and
        // the numerator may not exceed the denominator, so 3/2 is refused.
        const QStringList parts = value.trimmed().split(u'/');
        if (parts.size() != 2) {
            return std::nullopt;
        }
        bool numeratorOk = false;
        bool denominatorOk = false;
        const int numerator = parts.at(0).trimmed().toInt(&numeratorOk);
        const int denominator = parts.at(1).trimmed().toInt(&denominatorOk);
        if (!numeratorOk || !denominatorOk || numerator <= 0 || denominator <= 0 ||
            numerator > denominator) {
            return std::nullopt;
        }
        return QuorumRule{
            .kind = QuorumRule::Kind::Fraction, .numerator = numerator, .denominator = denominator};
    }
    return std::nullopt;
}

QString quorumRuleWords(const QuorumRule& rule) {
    switch (rule.kind) {
        case QuorumRule::Kind::Majority:
            return QStringLiteral("maioria simples");
        case QuorumRule::Kind::Minimum:
            return QStringLiteral("no mínimo %1").arg(rule.minimum);
        case QuorumRule::Kind::Fraction:
            return QStringLiteral("%1/%2 dos membros").arg(rule.numerator).arg(rule.denominator);
    }
    return {};
}

}  // namespace velorina
