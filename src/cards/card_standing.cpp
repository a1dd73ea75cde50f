/*
 * Reads a member's standing from TBMembros and turns it into text for the secretary. The four flag
 * columns are checked in a fixed order of precedence, so a row that sets several flags yields only
 * the first match.
 */
#include "cards/card_standing.h"

#include "data/connection.h"

namespace velorina {
namespace {

// True for "SIM" in any case with spaces around it; a null or any other text counts as no.
bool yes(const QVariant& value) {
    return value.toString().trimmed().compare(QStringLiteral("SIM"), Qt::CaseInsensitive) == 0;
}

}  // namespace

MemberStanding memberStanding(Connection& connection, qint64 member) {
    Statement row = connection.prepare(
        QStringLiteral("SELECT Ativo, Transferido, excluido, falecido FROM TBMembros "
                       "WHERE Codigo = ?"));
    row.bind({member});
    if (!row.step()) {
        return MemberStanding::NotOnRoll;
    }
    // Precedence is death, then transfer, then exclusion, then the Ativo flag. Death is marked by
    // the text "1", not "SIM".
    if (row.value(3).toString().trimmed() == QStringLiteral("1")) {
        return MemberStanding::Deceased;
    }
    if (yes(row.value(1))) {
        return MemberStanding::Transferred;
    }
    if (yes(row.value(2))) {
        return MemberStanding::Excluded;
    }
    return yes(row.value(0)) ? MemberStanding::Active : MemberStanding::Inactive;
}

QString standingText(MemberStanding standing) {
    switch (standing) {
        case MemberStanding::Active:
            return QStringLiteral("membro ativo");
        case MemberStanding::Transferred:
            return QStringLiteral("transferido para outra igreja");
        case MemberStanding::Deceased:
            return QStringLiteral("falecido");
        case MemberStanding::Excluded:
            return QStringLiteral("excluído do rol");
        case MemberStanding::Inactive:
            return QStringLiteral("fora do rol de membros ativos");
        // Falls through to the fallback text below, which also covers any value outside the listed
        // ones.
        case MemberStanding::NotOnRoll:
            break;
    }
    return QStringLiteral("não consta no rol desta igreja");
}

}  // namespace velorina
