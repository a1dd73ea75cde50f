#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace velorina {

// The three bodies whose minutes the book keeps, each numbered on its own.
enum class MinuteBody { Council, DeaconBoard, Assembly };

// Every body, in the order the screen offers them.
const std::vector<MinuteBody>& minuteBodies();
// How the body is stored and shown: "CONSELHO", "JUNTA DIACONAL", "ASSEMBLEIA GERAL".
QString bodyName(MinuteBody body);
// The body a stored or chosen name stands for; none for any other text.
std::optional<MinuteBody> bodyNamed(const QString& name);

}  // namespace velorina
