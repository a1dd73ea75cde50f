#pragma once

#include "minutes/minute.h"
#include "registers/minute_entries.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace velorina {

class DataStore;

// The "Ata nº" inputs of the movements, the officers, the council and the board choose a
// recorded minute of their body: the entries are its book's minutes ("12 — 05/03/2024"),
// newest first, and a number no minute bears may still be typed (a book kept on paper).
QString minuteEntry(const Minute& minute);
QStringList minuteEntries(const std::vector<Minute>& minutes);
// The body's minutes, newest first.
std::vector<Minute> bodyBook(DataStore& store, MinuteBody body);

// The recorded minute a stored or typed reference names in a body's book, if any.
std::optional<Minute> recordedMinute(const std::vector<Minute>& book, const QString& reference);

}  // namespace velorina
