#pragma once

#include <QString>

#include <cstddef>

namespace velorina {

// The text RecordSet::text gives for a value handed over as a ValueSink takes it (kind a
// ValueKind): NULL as a null text, whole numbers without decimals, texts from their UTF-8.
QString valueText(int kind, const void* bytes, size_t length);

}  // namespace velorina
