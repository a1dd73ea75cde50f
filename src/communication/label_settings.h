#pragma once

#include "reports/label_layout.h"

#include <optional>

namespace velorina {

class DataStore;

// The label sheet last printed from "Comunicação" (a Pimaco sheet or the user's own grid,
// with its margins and pitches), kept in TBComunicacao so that the next labels start from
// it. Nothing when none was kept.
std::optional<LabelLayout> readLabelSettings(DataStore& store);
void saveLabelSettings(DataStore& store, const LabelLayout& layout);

}  // namespace velorina
