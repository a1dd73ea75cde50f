#pragma once

#include "minutes/minute_body.h"

#include <QString>

namespace velorina {

// How many of a body's members must be present for its meeting to decide: a simple majority,
// a fixed least number, or a fraction of the members (rounded to the nearest whole member).
struct QuorumRule {
    enum class Kind { Majority, Minimum, Fraction };
    Kind kind = Kind::Majority;
    int minimum = 0;      // Minimum
    int numerator = 1;    // Fraction
    int denominator = 2;  // Fraction

    bool operator==(const QuorumRule&) const = default;
};

// The rule a body has until the secretary sets another: a simple majority of the council's
// and of the board's members; a third of the communicant members on the roll for the
// assembly, as the assembly's attendance list reckons it.
QuorumRule defaultQuorumRule(MinuteBody body);

// The least number present that makes the quorum of a body of that many members.
int quorumRequired(const QuorumRule& rule, int members);
bool quorumMet(const QuorumRule& rule, int members, int present);

// The rule as it is stored (Regra and Valor of TBAtaQuorum) and read back: "MAIORIA" with no
// value, "MINIMO" with the number, "FRACAO" with "1/3". Anything unreadable reads as none.
QString ruleKindText(const QuorumRule& rule);
QString ruleValueText(const QuorumRule& rule);
std::optional<QuorumRule> readQuorumRule(const QString& kind, const QString& value);

// The rule in words, for the screen: "maioria simples", "no mínimo 5", "1/3 dos membros".
QString quorumRuleWords(const QuorumRule& rule);

}  // namespace velorina
