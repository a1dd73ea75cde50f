/*
 * Prepares member cards for printing. cardValidityYears reads the validity from the program's ini
 * file, and activeMembersOf lists the members of a congregation. prepareCards reads each member's
 * row, fills the card face, and signs the QR text with the card signing key. openOrMakeSigningKey
 * opens that key with the open church key, or makes it. The key's opening and the reads share one
 * write unit, committed only after every card is built.
 */
#include "cards/card_printing.h"

#include "cards/card_code.h"
#include "cards/card_signing_key.h"
#include "cards/member_photo_store.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/write_unit.h"

#include <QDir>
#include <QSettings>

namespace velorina {
namespace {

constexpr int kDefaultValidityYears = 2;

// The first church by Codigo, trimmed; empty when TbIgrejas has no row.
QString churchName(Connection& connection) {
    Statement row =
        connection.prepare(QStringLiteral("SELECT Igreja FROM TbIgrejas ORDER BY Codigo"));
    return row.step() ? row.value(0).toString().trimmed() : QString();
}

// A roll number that is a whole number is shown in the Brazilian locale's format; anything else is
// shown as typed, trimmed.
QString rollNumberShown(const QString& stored) {
    bool isNumber = false;
    const qlonglong number = stored.trimmed().toLongLong(&isNumber);
    return isNumber ? brazilianLocale().toString(number) : stored.trimmed();
}

}  // namespace

int cardValidityYears(const QString& programFolder) {
    const QSettings settings(QDir(programFolder).filePath(QStringLiteral("velorina.ini")),
                             QSettings::IniFormat);
    bool isNumber = false;
    const int years = settings.value(QStringLiteral("carteirinha/validade_anos")).toInt(&isNumber);
    // A missing or non-numeric key fails toInt, and 0 or 11 fall outside the range, so each of
    // these gives 2; a value of 5 gives 5.
    return isNumber && years >= 1 && years <= 10 ? years : kDefaultValidityYears;
}

std::vector<qint64> activeMembersOf(DataStore& store, const QString& congregation) {
    std::vector<qint64> members;
    store.AbreDB();
    // coalesce makes a NULL falecido count as living, since a comparison with NULL would drop the
    // row. Members with the same roll number are ordered by Codigo.
    Statement rows = store.connection().prepare(QStringLiteral(
        "SELECT Codigo FROM TBMembros WHERE Ativo = 'SIM' AND coalesce(falecido, '') <> '1' "
        "AND OndeCongrega = ? ORDER BY CAST(registro AS INTEGER), Codigo"));
    rows.bind({congregation.trimmed()});
    while (rows.step()) {
        members.push_back(rows.value(0).toLongLong());
    }
    store.FechaDB();
    return members;
}

CardBatch prepareCards(DataStore& store, const std::vector<qint64>& members, const QDate& today,
                       int validityYears) {
    CardBatch batch;
    const ChurchKey* churchKey = store.churchKey();
    if (churchKey == nullptr) {
        batch.message = QStringLiteral(
            "As carteirinhas são assinadas com a chave da igreja, que ainda não foi aberta. "
            "Entre no Velorina com o seu usuário e tente de novo.");
        return batch;
    }
    WriteUnit unit(store);
    Connection& connection = store.connection();
    const std::optional<CardSigningKey> key = openOrMakeSigningKey(connection, *churchKey);
    // Both early returns leave ready false and the unit uncommitted.
    if (!key) {
        batch.message = QStringLiteral(
            "A chave que assina as carteirinhas não pôde ser aberta com a chave desta igreja. "
            "Nenhuma carteirinha foi emitida.");
        return batch;
    }
    batch.church = churchName(connection);
    Statement row = connection.prepare(QStringLiteral(
        "SELECT Membro, registro, Professo, DataAdmissao FROM TBMembros WHERE Codigo = ?"));
    for (const qint64 member : members) {
        row.reset();
        row.bind({member});
        // A code with no row is skipped, so the batch can hold fewer cards than members given.
        if (!row.step()) {
            continue;
        }
        CardFace face;
        face.name = row.value(0).toString().trimmed();
        face.rollNumber = rollNumberShown(row.value(1).toString());
        face.communicant = row.value(2).toString().trimmed().toUpper() == QStringLiteral("SIM");
        face.memberSince = row.value(3).toString().trimmed();
        face.issued = today;
        face.validUntil = today.addYears(validityYears);
        face.photoJpeg = printablePhoto(connection, member);
        // The signed facts carry the roll number as stored, trimmed, not the formatted one shown
        // on the face.
        const CardFacts facts{batch.church, member, row.value(1).toString().trimmed(), today,
                              face.validUntil};
        face.qrText = signedCardText(facts, *key);
        batch.cards.push_back(std::move(face));
    }
    unit.commit();
    batch.ready = true;
    return batch;
}

}  // namespace velorina
