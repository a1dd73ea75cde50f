/*
 * Drives the users screen, which has two modes switched by the option buttons: new user (Frame1,
 * Option6) and change password or delete (Frame2, Option4). LoadSenha fills the name combo and a
 * hidden combo of codes from TBSenha in one pass, so the same index in both pairs a name with its
 * code. refreshUsersList fills the visible list with codes and names only. Checks and writes go
 * through a UserAccounts built on the shared store for each call. After any write, Limpar,
 * LoadSenha and refreshUsersList run in that order, so the fields are empty and both lists show
 * the table again.
 */
#include "app/usr_alterar_senha.h"

#include "keys/password_rule.h"

#include "app/user_accounts.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/prompt.h"

namespace velorina {
namespace {

// Control names: the visible name combo, the hidden combo holding each user's code at the same
// index, and the list of users.
const QString kUsers = QStringLiteral("CBUsuario");
const QString kCodes = QStringLiteral("CBCodigos");
const QString kList = QStringLiteral("LstUsuarios");

// The six text fields Limpar empties. The name combo is reset separately, because its selected
// index must go too.
const QStringList& textFields() {
    static const QStringList fields{
        QStringLiteral("txtnovousuario"),       QStringLiteral("txtsenhanovo"),
        QStringLiteral("txtconfirmasenhanovo"), QStringLiteral("txtsenhaanterior"),
        QStringLiteral("txtnovasenha"),         QStringLiteral("txtconfirmanovasenha")};
    return fields;
}

}  // namespace

// Starting state: the new-user frame is shown, and the change and delete buttons stay off until
// change mode is picked. The code combo stays hidden because it only serves the lookup from name
// to code.
UsrAlterarSenha::UsrAlterarSenha(ProgramContext& context)
    : Screen(QStringLiteral("UsrAlterarSenha"), context) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral(" Usuário e Senha"));
    form_.setText(QStringLiteral("Option6"), QStringLiteral("Cadastrar Senha"));
    form_.setText(QStringLiteral("Option4"), QStringLiteral("Alterar Senha"));
    form_[kList].headers = {QStringLiteral("Codigo"), QStringLiteral("USUÁRIOS"),
                            QStringLiteral("SENHA")};
    form_.setVisible(kCodes, false);
    form_.setVisible(QStringLiteral("Frame1"), true);
    form_.setVisible(QStringLiteral("Frame2"), false);
    form_.setEnabled(QStringLiteral("cmdalterasenha"), false);
    form_.setEnabled(QStringLiteral("cmdExcluirUsuario"), false);
}

// Neither mode is checked on entry. LoadSenha traps its own errors, so a failure there still lets
// the list be filled.
void UsrAlterarSenha::Form_Load() {
    trap(QStringLiteral("form_load"), [this] {
        form_[QStringLiteral("Option6")].checked = false;
        form_[QStringLiteral("Option4")].checked = false;
        LoadSenha();
        refreshUsersList();
    });
}

// The helpers below trap their own errors, as the screen's events do: a failure is reported
// under the helper's own name and the event that called it carries on.
void UsrAlterarSenha::LoadSenha() {
    // Both combos are cleared and refilled from the same rows in one loop. Filling only one of
    // them would pair names with the wrong codes.
    trap(QStringLiteral("LoadSenha"), [this] {
        ControlState& users = form_[kUsers];
        ControlState& codes = form_[kCodes];
        users.items.clear();
        codes.items.clear();
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBSenha"), CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            users.items << rs.text(QStringLiteral("Usuario"));
            codes.items << rs.text(QStringLiteral("codigo"));
        }
        store.FechaDB();
    });
}

// The list shows each user's code and name; passwords are never shown.
void UsrAlterarSenha::refreshUsersList() {
    // No trap wraps this body, so a failure here is reported under the name of the event that
    // called it.
    ControlState& list = form_[kList];
    list.clearRows();
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("select * from TBSenha"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        // The third cell is left empty so that each row has as many cells as there are headers
        // while no password is shown.
        list.addRow(
            {rs.text(QStringLiteral("codigo")), rs.text(QStringLiteral("Usuario")), QString()});
    }
    store.FechaDB();
}

// New-user mode: only CadastraSenha stays enabled. The other option is unchecked here, so the two
// options are not both shown as checked.
void UsrAlterarSenha::Option6_Click() {
    trap(QStringLiteral("Option6_Click"), [this] {
        form_[QStringLiteral("Option6")].checked = true;
        form_[QStringLiteral("Option4")].checked = false;
        form_.setVisible(QStringLiteral("Frame2"), false);
        form_.setVisible(QStringLiteral("Frame1"), true);
        form_.setEnabled(QStringLiteral("cmdalterasenha"), false);
        form_.setEnabled(QStringLiteral("cmdExcluirUsuario"), false);
        form_.setEnabled(QStringLiteral("CadastraSenha"), true);
    });
}

// Change mode: the previous-password fields in Frame2 are shown, and changing and deleting are
// enabled while registering is disabled.
void UsrAlterarSenha::Option4_Click() {
    trap(QStringLiteral("Option4_Click"), [this] {
        form_[QStringLiteral("Option4")].checked = true;
        form_[QStringLiteral("Option6")].checked = false;
        form_.setVisible(QStringLiteral("Frame1"), false);
        form_.setVisible(QStringLiteral("Frame2"), true);
        form_.setEnabled(QStringLiteral("cmdalterasenha"), true);
        form_.setEnabled(QStringLiteral("cmdExcluirUsuario"), true);
        form_.setEnabled(QStringLiteral("CadastraSenha"), false);
    });
}

// The user the name box designates: the entry chosen from the list while its text is
// unchanged, otherwise the first user of that name.
int UsrAlterarSenha::chosenUserIndex() const {
    // Example: with items {ana, bia, ana}, currentIndex 2 and text ana, the result is 2, the
    // second ana. If the text reads ana but the selection is gone (-1), indexOf gives 0. An
    // unknown name gives -1.
    const ControlState& users = form_.at(kUsers);
    if (users.currentIndex >= 0 && users.currentIndex < users.items.size() &&
        users.items.at(users.currentIndex) == users.text) {
        return users.currentIndex;
    }
    return static_cast<int>(users.items.indexOf(users.text));
}

// False when reading the chosen user failed (and was reported).
bool UsrAlterarSenha::versenha() {
    // chosenCode_ is reset before the lookup, so a failed or empty lookup leaves -1 and not the
    // code of the user chosen before. The result is the trap's, so it is also true when no user
    // was named. Callers tell the two cases apart by chosenCode_.
    chosenCode_ = -1;
    return trap(QStringLiteral("versenha"), [this] {
        const int index = chosenUserIndex();
        if (index < 0) {
            return;
        }
        // The user may have been deleted since the screen was loaded. The stored password is
        // never read into the screen: the check asks the store.
        const qint64 code = form_[kCodes].items.at(index).toLongLong();
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBSenha where Codigo = ?"),
                            CursorUse::List, {code});
        // Only a row still in the table sets the code. A valid index with no row leaves -1, and
        // that marks a user deleted elsewhere.
        if (!store.rs().eof()) {
            chosenCode_ = code;
        }
        store.FechaDB();
    });
}

void UsrAlterarSenha::CBUsuario_Click() {
    // The result is ignored: cmdalterasenha_Click runs versenha again before it uses the code.
    trap(QStringLiteral("CBUsuario_Click"), [this] { versenha(); });
}

void UsrAlterarSenha::fieldChanged(const QString& control) {
    // The trap is named after the control, for example txtsenhanovo_Change, so a failure names the
    // field that was typed in.
    trap(control + QStringLiteral("_Change"), [&] { lowerCaseKeepingCaret(form_[control]); });
}

void UsrAlterarSenha::CadastraSenha_Click() {
    trap(QStringLiteral("cadastrasenha_Click"), [this] {
        // registerFromForm shows its own refusals and sets the focus. The screen is reset only
        // after a user was added.
        if (!UserAccounts(context_.store).registerFromForm(form_, context_.prompt)) {
            return;
        }
        Limpar();
        LoadSenha();
        refreshUsersList();
    });
}

void UsrAlterarSenha::cmdalterasenha_Click() {
    trap(QStringLiteral("cmdalterasenha_Click"), [this] {
        if (!versenha()) {
            return;  // reported; no password is checked against a row that was not read
        }
        // A name that points to an entry whose row is gone: the user was deleted on another
        // station after LoadSenha ran.
        if (chosenCode_ < 0 && chosenUserIndex() >= 0) {
            refuseUserGone();
            return;
        }
        // When no user is named, the message is the same as for a wrong previous password.
        if (chosenCode_ < 0 ||
            !UserAccounts(context_.store)
                 .passwordIsRight(chosenCode_, form_.text(QStringLiteral("txtsenhaanterior")))) {
            context_.prompt.tell(QStringLiteral("Senha anterior não confere "),
                                 MessageIcon::Exclamation);
            form_.setFocus(QStringLiteral("txtsenhaanterior"));
            return;
        }
        // The checks run in this order: the previous password, the rule for the new one, then the
        // confirmation. Each refusal puts the focus back on its own field.
        const QString newPassword = form_.text(QStringLiteral("txtnovasenha"));
        const QString refusal = passwordRefusal(newPassword);
        if (!refusal.isEmpty()) {
            context_.prompt.tell(refusal, MessageIcon::Exclamation);
            form_.setFocus(QStringLiteral("txtnovasenha"));
            return;
        }
        if (newPassword != form_.text(QStringLiteral("txtconfirmanovasenha"))) {
            context_.prompt.tell(QStringLiteral("Divergência entre as senhas digitadas"),
                                 MessageIcon::Information);
            form_.setFocus(QStringLiteral("txtconfirmanovasenha"));
            return;
        }
        // False here means the row vanished between the password check and the write.
        if (!UserAccounts(context_.store).setPassword(chosenCode_, newPassword)) {
            refuseUserGone();
            return;
        }
        // The name comes from the combo's text, which is read before Limpar clears it.
        context_.prompt.tell(QStringLiteral("Alteração da senha de ") + form_.text(kUsers) +
                                 QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Exclamation);
        Limpar();
        LoadSenha();
        refreshUsersList();
        // Limpar leaves the buttons as they are, so they are set back to new-user mode here.
        form_.setEnabled(QStringLiteral("cmdalterasenha"), false);
        form_.setEnabled(QStringLiteral("cmdExcluirUsuario"), false);
        form_.setEnabled(QStringLiteral("CadastraSenha"), true);
    });
}

// The user chosen was deleted meanwhile on another station: nothing is written, and the
// list of users is read again.
void UsrAlterarSenha::refuseUserGone() {
    context_.prompt.tell(removedElsewhereMessage(), MessageIcon::Exclamation);
    Limpar();
    LoadSenha();
    refreshUsersList();
}

void UsrAlterarSenha::cmdExcluirUsuario_Click() {
    trap(QStringLiteral("cmdExcluirUsuario_Click"), [this] {
        // Confirmation is asked first, so a missing choice is only reported after the user says
        // yes.
        if (!context_.prompt.ask(QStringLiteral("Tem certeza que deseja excluir este usuário?"))) {
            return;
        }
        const int index = chosenUserIndex();
        if (index < 0) {
            context_.prompt.tell(QStringLiteral("Escolha na lista o usuário a excluir."),
                                 MessageIcon::Information);
            return;
        }
        // A user deleted meanwhile on another station: no success is claimed.
        const bool deleted = context_.store.deleteFirstMatch(
            QStringLiteral("Select * from TBSenha where Codigo = ?"),
            {form_[kCodes].items.at(index).toLongLong()});
        // The slot is removed only when a row was actually deleted. It uses the name at the same
        // index as the code.
        if (deleted) {
            UserAccounts(context_.store).removeSlot(form_[kUsers].items.at(index));
        }
        context_.prompt.tell(
            deleted ? QStringLiteral("Exclusão efetuada com sucesso!!") : removedElsewhereMessage(),
            deleted ? MessageIcon::Information : MessageIcon::Exclamation);
        form_.setEnabled(QStringLiteral("cmdalterasenha"), false);
        form_.setEnabled(QStringLiteral("cmdExcluirUsuario"), false);
        form_.setEnabled(QStringLiteral("CadastraSenha"), true);
        Limpar();
        LoadSenha();
        refreshUsersList();
    });
}

// Empties the text fields and the name box and drops the combo selection, so chosenUserIndex falls
// back to lookup by name. It shows the new-user frame with neither option checked. The buttons are
// left untouched, so callers that need them off disable them.
void UsrAlterarSenha::Limpar() {
    trap(QStringLiteral("Limpar"), [this] {
        for (const QString& field : textFields()) {
            form_.setText(field, QString());
        }
        form_[kUsers].text.clear();
        form_[kUsers].currentIndex = -1;
        form_[QStringLiteral("Option6")].checked = false;
        form_[QStringLiteral("Option4")].checked = false;
        form_.setVisible(QStringLiteral("Frame1"), true);
        form_.setVisible(QStringLiteral("Frame2"), false);
    });
}

}  // namespace velorina
