/*
 * Lists the three minute bodies in the screen's order and maps each to and from its stored
 * upper-case name.
 */
#include "minutes/minute_body.h"

namespace velorina {

const std::vector<MinuteBody>& minuteBodies() {
    static const std::vector<MinuteBody> bodies{MinuteBody::Council, MinuteBody::DeaconBoard,
                                                MinuteBody::Assembly};
    return bodies;
}

QString bodyName(MinuteBody body) {
    switch (body) {
        case MinuteBody::Council:
            return QStringLiteral("CONSELHO");
        case MinuteBody::DeaconBoard:
            return QStringLiteral("JUNTA DIACONAL");
        case MinuteBody::Assembly:
            return QStringLiteral("ASSEMBLEIA GERAL");
    }
    return {};
}

std::optional<MinuteBody> bodyNamed(const QString& name) {
    for (const MinuteBody body : minuteBodies()) {
        // The given name is trimmed and compared without case, so " conselho " finds Council; any
        // other text gives nullopt.
        if (bodyName(body).compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            return body;
        }
    }
    return std::nullopt;
}

}  // namespace velorina
