#pragma once

#include <QString>
#include <QStringList>

namespace velorina {

class DataStore;

// The "Ata nº" inputs choose a recorded minute of their body in the minutes book (TBAtas):
// each entry names one ("12 — 05/03/2024"), newest first. A number no minute bears may
// still be typed, for a book kept on paper; it is kept as typed.

// The entry of a minute of that number and date (dd/MM/yyyy).
QString minuteEntryText(int number, const QString& date);
// The entries of the recorded minutes of a body ("CONSELHO", "JUNTA DIACONAL",
// "ASSEMBLEIA GERAL"), read in a unit of their own; none when the book is not there yet.
QStringList recordedMinuteEntries(DataStore& store, const QString& body);
// What an input holds, as it is stored: the number of a chosen entry, or the typed text
// (blanks around it aside).
QString chosenMinuteText(const QString& input);

}  // namespace velorina
