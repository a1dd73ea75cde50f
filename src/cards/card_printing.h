#pragma once

#include "cards/card_sheet.h"

#include <QDate>
#include <QString>

#include <vector>

namespace velorina {

class DataStore;

// The years a card is valid from its issue: the "validade_anos" key of the [carteirinha]
// group in velorina.ini in the program folder, 2 when not set (or not a number from 1 to 10).
int cardValidityYears(const QString& programFolder);

// The active members (by code) that attend congregation, as the roll names it ("SEDE" for
// the church's seat), in roll-number order.
std::vector<qint64> activeMembersOf(DataStore& store, const QString& congregation);

// The cards of members ready to print, or why not.
struct CardBatch {
    bool ready = false;
    QString message;
    QString church;
    std::vector<CardFace> cards;
};

// Reads members (by code, in the order given) and signs each card's QR text with the church's
// card key, made now when the church has none (in one write unit). Issued today, valid for
// validityYears. Needs the church key open: a user logged in with a church key.
CardBatch prepareCards(DataStore& store, const std::vector<qint64>& members, const QDate& today,
                       int validityYears);

}  // namespace velorina
