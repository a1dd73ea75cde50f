/*
 * Links the member form's society check boxes to the stored memberships, and deletes a member
 * together with the rows tied to that member. Box names come from societyCheckBox applied to
 * societyNames, so showing and reading go through the same fixed list of societies.
 */
#include "societies/member_societies.h"

#include "app/form.h"
#include "cards/member_photo_store.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "societies/society_roll.h"

namespace velorina {

void showMemberSocieties(Form& form, DataStore& store, std::optional<qint64> member) {
    const QStringList joined = member ? societiesOf(store, *member) : QStringList();
    for (const QString& society : societyNames()) {
        form[societyCheckBox(society)].checked = joined.contains(society);
    }
}

QStringList checkedSocieties(const Form& form) {
    QStringList checked;
    for (const QString& society : societyNames()) {
        const QString box = societyCheckBox(society);
        // A box missing from the form counts as unchecked.
        if (form.has(box) && form.at(box).checked) {
            checked << society;
        }
    }
    return checked;
}

bool deleteMemberWithTies(DataStore& store, qint64 member) {
    // Every deletion below runs inside this one WriteUnit. It is committed even when no member
    // matched, with nothing changed.
    WriteUnit unit(store);
    store.openRecordSet(QStringLiteral("Select * from TBMembros where codigo = ?"),
                        CursorUse::Lookup, {member});
    const bool found = !store.rs().eof();
    if (found) {
        store.rs().deleteCurrent();
        // forgetMember removes the member's society rows and clears the member from every board
        // post of every year.
        forgetMember(store, member);
        // A registration deleted as a mistake takes its movements with it: no history row
        // is left pointing at nobody.
        store.connection().execute(
            QStringLiteral("DELETE FROM TBMovimentos WHERE CodigoMembro = ?"), {member});
        // Nor consent to messages, nor an address in the log of the messages sent.
        store.connection().execute(
            QStringLiteral("DELETE FROM TBConsentimentos WHERE CodigoMembro = ?"), {member});
        store.connection().execute(
            QStringLiteral("UPDATE TBEnvios SET Endereco = '', Assunto = '', Detalhe = '' "
                           "WHERE CodigoMembro = ?"),
            {member});
        deleteMemberPhoto(store.connection(), member);
    }
    unit.commit();
    return found;
}

}  // namespace velorina
