#include "app/usr_login.h"

#include "app/church_quick_registration.h"
#include "app/error_report.h"
#include "app/user_accounts.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/legacy/legacy_import.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"

#include <algorithm>

namespace velorina {
namespace {

const QString kUser = QStringLiteral("Combo5");
const QString kCodes = QStringLiteral("Combo2");
const QString kPassword = QStringLiteral("txtSenha");

}  // namespace

UsrLogin::UsrLogin(ProgramContext& context) : Screen(QStringLiteral("UsrLogin"), context) {
    form_.setText(QStringLiteral("cmdLogin"), QStringLiteral("Acessar"));
    form_.setText(QStringLiteral("cmdSair"), QStringLiteral("Sair"));
    form_.setVisible(kCodes, false);
    form_.setVisible(QStringLiteral("FramePrimeiroUsuario"), false);
}

void UsrLogin::Form_Load() {
    ChurchQuickRegistration::openFields(form_);
    DataStore& store = context_.store;
    bool churchRead = false;
    // Before the first church row an error is reported and loading stops; from then on an
    // error only skips the failing step.
    const auto step = [&](const std::function<void()>& body) {
        try {
            body();
            return true;
        } catch (const std::exception& error) {
            if (!churchRead) {
                context_.report.reportFailure(moduleLabel(), QStringLiteral("form_load"), error);
                return false;
            }
            return true;
        }
    };
    const bool loaded = step([&] {
        store.AbreDB();
        store.openRecordSet(QStringLiteral("SELECT * FROM TbIgrejas"), CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            form_.setText(QStringLiteral("TextIgreja"), rs.text(QStringLiteral("Igreja")));
            churchRead = true;
        }
        store.rs().close();
        loadUsers();
        store.FechaDB();
    });
    if (!loaded) {
        return;
    }
    form_.setVisible(QStringLiteral("FrameCad"), !churchRead);
    protectClearPasswords();
    if (!form_[kUser].items.isEmpty()) {
        form_[kUser].currentIndex = 0;
        form_[kUser].text = form_[kUser].items.first();
        step([&] { Combo5_Click(); });
    }
    SchemaUpgrade(store).AtualizaFalecido();
    // Every member gets his admission in the history before any screen counts it.
    SchemaUpgrade(store).AtualizaMovimentos();
    showFirstUserOffer(form_[kUser].items.isEmpty());
    if (!form_[kUser].items.isEmpty()) {
        form_.setFocus(kPassword);  // the first user is chosen: the password comes next
    }
}

void UsrLogin::loadUsers() {
    ControlState& users = form_[kUser];
    ControlState& codes = form_[kCodes];
    users.items.clear();
    codes.items.clear();
    context_.store.openRecordSet(QStringLiteral("Select * from TBSenha"), CursorUse::List);
    for (RecordSet& rs = context_.store.rs(); !rs.eof(); rs.moveNext()) {
        users.items << rs.text(QStringLiteral("Usuario"));
        codes.items << rs.text(QStringLiteral("codigo"));
    }
}

// Passwords an older file keeps in clear text are replaced by hashes as soon as the file is
// opened. When that cannot be done (a read-only file) the user is told and the login goes
// on: the check still accepts such a password.
void UsrLogin::protectClearPasswords() {
    try {
        UserAccounts(context_.store).protectClearPasswords();
    } catch (const std::exception& error) {
        context_.report.reportFailure(moduleLabel(), QStringLiteral("form_load"), error);
    }
}

void UsrLogin::chooseUser(int index) {
    ControlState& codes = form_[kCodes];
    if (index >= 0 && index < codes.items.size()) {
        codes.currentIndex = index;
    }
}

void UsrLogin::Combo5_Click() {
    const ControlState& users = form_[kUser];
    if (users.text.isEmpty()) {
        return;
    }
    chooseUser(users.currentIndex);
}

int UsrLogin::userIndexForTypedName() const {
    const ControlState& users = form_.at(kUser);
    if (users.currentIndex >= 0 && users.currentIndex < users.items.size() &&
        users.items.at(users.currentIndex) == users.text) {
        return users.currentIndex;
    }
    return static_cast<int>(users.items.indexOf(users.text));
}

// Some user's name is longer and still begins with the typed text ("ana" typed, "anabela"
// registered): the person may still be typing it.
bool UsrLogin::typedNameGoesOn() const {
    const ControlState& users = form_.at(kUser);
    return std::any_of(users.items.cbegin(), users.items.cend(), [&](const QString& name) {
        return name.size() > users.text.size() && name.startsWith(users.text);
    });
}

// The user whose name is exactly the typed text, if there is one, is chosen.
void UsrLogin::chooseTypedUser() {
    ControlState& users = form_[kUser];
    const int index = userIndexForTypedName();
    if (index >= 0 && index != form_[kCodes].currentIndex) {
        users.currentIndex = index;
        chooseUser(index);
    }
}

void UsrLogin::Combo5_Change() {
    ControlState& users = form_[kUser];
    lowerCaseKeepingCaret(users);
    // A complete user name typed in chooses that user, and the password comes next; while
    // a longer name still begins with it, the box waits for more letters, Enter or a move.
    const int index = static_cast<int>(users.items.indexOf(users.text));
    if (index >= 0 && !typedNameGoesOn()) {
        users.currentIndex = index;
        chooseUser(index);
        form_.setFocus(kPassword);
    }
}

void UsrLogin::Combo5_KeyPress_Enter() {
    if (userIndexForTypedName() < 0) {
        return;
    }
    chooseTypedUser();
    form_.setFocus(kPassword);
}

void UsrLogin::Combo5_LostFocus() {
    chooseTypedUser();
}

void UsrLogin::txtSenha_Change() {
    lowerCaseKeepingCaret(form_[kPassword]);
}

void UsrLogin::cmdLogin_Click() {
    trap(QStringLiteral("cmdLogin_Click"), [this] {
        const QString typed = form_.text(kPassword);
        if (typed.isEmpty() && form_.text(kUser).isEmpty()) {
            context_.prompt.tell(QStringLiteral("Você não digitou o usuário e a senha."),
                                 MessageIcon::Information);
            return;
        }
        // The password is checked against the user named in the box, never another one.
        const int index = userIndexForTypedName();
        chooseUser(index);
        if (index < 0 || !UserAccounts(context_.store)
                              .passwordIsRight(form_[kCodes].items.at(index).toLongLong(), typed)) {
            context_.prompt.tell(QStringLiteral("Senha incorreta."), MessageIcon::Information);
            return;
        }
        context_.user = form_[kUser].items.at(index);
        enterMainMenu();
    });
}

void UsrLogin::cmdSair_Click() {
    context_.navigator.endProgram();
}

void UsrLogin::enterMainMenu() {
    context_.navigator.showMainMenu();
    context_.navigator.closeScreen(name());
}

void UsrLogin::showFirstUserOffer(bool offer) {
    form_.setVisible(QStringLiteral("FramePrimeiroUsuario"), offer);
    form_.setVisible(QStringLiteral("FrameLogin"), !offer);
    if (offer) {
        form_.setFocus(QStringLiteral("txtnovousuario"));
    }
}

void UsrLogin::txtnovousuario_Change() {
    lowerCaseKeepingCaret(form_[QStringLiteral("txtnovousuario")]);
}
void UsrLogin::txtsenhanovo_Change() {
    lowerCaseKeepingCaret(form_[QStringLiteral("txtsenhanovo")]);
}
void UsrLogin::txtconfirmasenhanovo_Change() {
    lowerCaseKeepingCaret(form_[QStringLiteral("txtconfirmasenhanovo")]);
}

// A church typed in the panel and not yet registered is not left behind unasked: the user
// registers it now (a refusal stops here, so it can be mended) or leaves it on purpose.
void UsrLogin::cmdPrimeiroUsuario_Click() {
    trap(QStringLiteral("cmdPrimeiroUsuario_Click"), [this] {
        if (form_.at(QStringLiteral("FrameCad")).visible &&
            ChurchQuickRegistration::anythingTyped(form_) &&
            context_.prompt.ask(QStringLiteral("Os dados da Igreja digitados ainda não foram "
                                               "cadastrados. Deseja cadastrar a Igreja agora?"),
                                MessageIcon::None, MessageAnswer::Yes) &&
            !registerChurch()) {
            return;
        }
        const QString newUser = form_.text(QStringLiteral("txtnovousuario"));
        if (UserAccounts(context_.store).registerFromForm(form_, context_.prompt)) {
            context_.user = newUser;
            enterMainMenu();
        }
    });
}

// A church row that could not be written goes to the error report, never to the success
// message.
void UsrLogin::cmdCadigreja_Click() {
    trap(QStringLiteral("cmdCadigreja_Click"), [this] { registerChurch(); });
}

// Once stored, the church is named at the top and the panel is no longer offered.
bool UsrLogin::registerChurch() {
    if (const auto refusal = ChurchQuickRegistration::check(form_)) {
        context_.prompt.tell(refusal->message, MessageIcon::Critical);
        if (!refusal->focus.isEmpty()) {
            form_.setFocus(refusal->focus);
        }
        return false;
    }
    ChurchQuickRegistration::store(context_.store, form_, context_.today());
    context_.prompt.tell(ChurchQuickRegistration::successMessage(), MessageIcon::Exclamation);
    form_.setText(QStringLiteral("TextIgreja"),
                  ChurchQuickRegistration::churchName(form_.text(QStringLiteral("txtigreja"))));
    form_.setVisible(QStringLiteral("FrameCad"), false);
    return true;
}

// Brings in a church's existing Access database. The import only replaces the database
// when every table was read completely; then the screen shows the imported church and
// users, and reloading it replaces their older clear-text passwords by hashes.
void UsrLogin::cmdImportar_Click() {
    trap(QStringLiteral("cmdImportar_Click"), [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Importar banco de dados antigo");
        request.startFolder = context_.store.programFolder();
        request.filters = DataStore::databaseFileFilters();
        const QString chosen = context_.prompt.openFile(request);
        if (chosen.isEmpty()) {
            return;
        }
        DataStore& store = context_.store;
        store.releaseFile();
        const ImportResult result = importLegacyDatabase(
            chosen, store.databasePath(), store.password(), importProgressOn(context_.prompt));
        context_.prompt.tell(result.message,
                             result.ok ? MessageIcon::Information : MessageIcon::Exclamation);
        if (result.ok) {
            form_.setText(QStringLiteral("TextIgreja"), QString());
            Form_Load();
        }
    });
}

}  // namespace velorina
