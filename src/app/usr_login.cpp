#include "app/usr_login.h"

#include "app/church_key_change.h"
#include "app/church_key_recovery.h"
#include "app/church_quick_registration.h"
#include "app/database_compaction.h"
#include "app/database_copies.h"
#include "app/database_startup.h"
#include "app/error_report.h"
#include "app/older_file_move.h"
#include "app/password_hash.h"
#include "app/recovery_code_notice.h"
#include "app/server_church_key.h"
#include "app/user_accounts.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/legacy/legacy_import.h"
#include "data/older_file_keys.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "keys/password_rule.h"
#include "keys/recovery_code.h"
#include "keys/secret_bytes.h"
#include "keys/slot_file_store.h"
#include "keys/user_slot.h"

#include <QDir>

#include <algorithm>

namespace velorina {
namespace {

const QString kUser = QStringLiteral("Combo5");
const QString kCodes = QStringLiteral("Combo2");
const QString kPassword = QStringLiteral("txtSenha");
const QString kNewPassword = QStringLiteral("txtNovaSenha");
const QString kNewConfirmation = QStringLiteral("txtConfirmaNovaSenha");

}  // namespace

UsrLogin::UsrLogin(ProgramContext& context) : Screen(QStringLiteral("UsrLogin"), context) {
    form_.setText(QStringLiteral("cmdLogin"), QStringLiteral("Acessar"));
    form_.setText(QStringLiteral("cmdSair"), QStringLiteral("Sair"));
    form_.setVisible(kCodes, false);
    form_.setVisible(QStringLiteral("FramePrimeiroUsuario"), false);
    form_.setVisible(QStringLiteral("FrameNovaSenha"), false);
    form_.setVisible(QStringLiteral("FrameCodigo"), false);
}

// The church's name and its users come from the slot file beside the database: nothing is
// read from the database before a user's password opens the church's key.
bool UsrLogin::loadFromSlotFile() {
    slots_.reset();
    DataStore& store = context_.store;
    if (store.onServer()) {
        return false;
    }
    SlotFileReading reading = readSlotFile(slotFilePathFor(store.databasePath()));
    if (reading.condition == SlotFileReading::Condition::Missing) {
        if (store.churchKey() == nullptr &&
            slotFileLost(store.databasePath(), store.programFolder())) {
            askRecoveryCode(QString());
            return true;
        }
        return false;
    }
    if (!reading.read()) {
        context_.prompt.tell(reading.message(), MessageIcon::Exclamation);
        askRecoveryCode(QString());
        return true;
    }
    slots_ = std::move(reading.file);
    form_.setText(QStringLiteral("TextIgreja"), slots_->churchName());
    ControlState& users = form_[kUser];
    users.items = slots_->loginNames();
    form_[kCodes].items.clear();
    form_.setVisible(QStringLiteral("FrameCad"), false);
    form_.setVisible(QStringLiteral("FramePrimeiroUsuario"), false);
    form_.setVisible(QStringLiteral("FrameLogin"), true);
    if (!users.items.isEmpty()) {
        users.currentIndex = 0;
        users.text = users.items.first();
        form_.setFocus(kPassword);
    }
    return true;
}

void UsrLogin::Form_Load() {
    ChurchQuickRegistration::openFields(form_);
    if (loadFromSlotFile()) {
        return;
    }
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
    // A file still under an older key keeps its clear passwords until the move to the
    // church's key gives their users slots; on the server they are hashed now.
    if (store.onServer()) {
        protectClearPasswords();
    }
    if (!form_[kUser].items.isEmpty()) {
        form_[kUser].currentIndex = 0;
        form_[kUser].text = form_[kUser].items.first();
        step([&] { Combo5_Click(); });
    }
    if (store.onServer()) {
        SchemaUpgrade(store).AtualizaFalecido();
        // Every member gets his admission in the history before any screen counts it.
        SchemaUpgrade(store).AtualizaMovimentos();
    }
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
        QString password = typed;
        if (slots_) {
            loginWithSlot(form_.text(kUser), password);
        } else {
            loginToOlderFile(userIndexForTypedName(), password);
        }
        wipeText(password);
    });
}

// The slot is the password check: the user's password opens the church's key or nothing.
// A name with no slot costs as much time as a wrong password, and gets the same answer.
void UsrLogin::loginWithSlot(const QString& userName, QString& typed) {
    if (slots_->isAwaiting(userName)) {
        spendLikeASlot(context_.store.slotCost());
        context_.prompt.tell(
            QStringLiteral("A senha de %1 não passou para a nova proteção do banco de dados. "
                           "Peça a um Administrador uma nova senha.")
                .arg(userName),
            MessageIcon::Information);
        return;
    }
    SlotOpening opening = slots_->openChurchKey(userName, typed);
    wipeText(typed);
    switch (opening.status) {
        case SlotOpening::Status::Opened:
            context_.store.useChurchKey(*opening.key);
            context_.user = userName;
            openChurch();
            return;
        case SlotOpening::Status::UnknownUser:
        case SlotOpening::Status::WrongPassword:
            context_.prompt.tell(QStringLiteral("Senha incorreta."), MessageIcon::Information);
            return;
        case SlotOpening::Status::DamagedSlot:
            context_.prompt.tell(
                QStringLiteral("A chave de acesso de %1 está danificada. Peça a um "
                               "Administrador uma nova senha.")
                    .arg(userName),
                MessageIcon::Exclamation);
            return;
        case SlotOpening::Status::NotEnoughMemory:
            context_.prompt.tell(QStringLiteral("Falta memória para conferir a senha. Feche "
                                                "outros programas e tente de novo."),
                                 MessageIcon::Exclamation);
            return;
    }
}

void UsrLogin::loginToOlderFile(int index, const QString& typed) {
    // The password is checked against the user named in the box, never another one.
    chooseUser(index);
    if (index < 0 || !UserAccounts(context_.store)
                          .passwordIsRight(form_[kCodes].items.at(index).toLongLong(), typed)) {
        context_.prompt.tell(QStringLiteral("Senha incorreta."), MessageIcon::Information);
        return;
    }
    context_.user = form_[kUser].items.at(index);
    if (context_.store.onServer()) {
        enterServer(context_.user, typed);
        return;
    }
    moveOlderFile(context_.user, typed);
}

// On the server the password was checked by the server's data; the church key it keeps
// for the copies is opened with the user's slot, or made at the first login after the move.
std::optional<RecoveryCode> UsrLogin::openServerKey(const QString& userName,
                                                    const QString& password) {
    ServerKeyOpening key;
    try {
        key = openServerChurchKey(context_.store, form_.text(QStringLiteral("TextIgreja")),
                                  userName, password);
    } catch (const DbError& error) {
        context_.report.reportFailure(moduleLabel(), QStringLiteral("cmdLogin_Click"), error);
        return std::nullopt;
    }
    if (key.code) {
        handOverRecoveryCode(context_.prompt,
                             QStringLiteral("As cópias feitas dos dados do servidor agora são "
                                            "cifradas com a chave da própria igreja."),
                             *key.code);
    } else if (!key.opened && !key.message.isEmpty()) {
        context_.prompt.tell(key.message, MessageIcon::Information);
    }
    return std::move(key.code);
}

void UsrLogin::enterServer(const QString& userName, const QString& password) {
    const std::optional<RecoveryCode> code = openServerKey(userName, password);
    enterMainMenu();
    // The sheet is offered over the main menu.
    if (code) {
        offerRecoverySheet(*code);
    }
}

void UsrLogin::moveOlderFile(const QString& userName, const QString& password) {
    DataStore& store = context_.store;
    if (!store.slotCost().skipsPasswordRule() && !passwordRefusal(password).isEmpty()) {
        // The church's key is protected by the password: a short one must be replaced first.
        movingUser_ = userName;
        context_.prompt.tell(
            QStringLiteral("O banco de dados passa agora a ser protegido pela chave da igreja, "
                           "aberta pela senha de cada usuário. Sua senha tem menos de 8 "
                           "caracteres: escolha uma nova senha, com pelo menos 8 caracteres."),
            MessageIcon::Information);
        form_.setVisible(QStringLiteral("FrameLogin"), false);
        form_.setVisible(QStringLiteral("FrameNovaSenha"), true);
        form_.setFocus(kNewPassword);
        return;
    }
    QList<NewPassword> passwords{{userName, password}};
    QStringList users = form_[kUser].items;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT Usuario, senha FROM TBSenha"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Usuario"));
        const QString stored = rs.text(QStringLiteral("senha"));
        if (name != userName && !isPasswordHash(stored)) {
            passwords.append({name, stored.toLower()});
        }
        if (!users.contains(name)) {
            users << name;
        }
    }
    store.rs().close();
    store.FechaDB();
    const OlderFileMove move = moveToChurchKey(
        store, form_.text(QStringLiteral("TextIgreja")), passwords, users,
        [this](qint64 written, qint64 total) {
            context_.prompt.progress(
                QStringLiteral("Protegendo o banco de dados com a chave da igreja…"),
                static_cast<int>(written / 1024), static_cast<int>(total / 1024));
        });
    for (NewPassword& user : passwords) {
        wipeText(user.password);
    }
    if (!move.done) {
        context_.prompt.tell(move.message + QStringLiteral(" O banco de dados continua com a "
                                                           "proteção antiga por enquanto."),
                             MessageIcon::Exclamation);
    } else {
        handOverRecoveryCode(context_.prompt,
                             QStringLiteral("O banco de dados agora está protegido pela chave "
                                            "da própria igreja."),
                             *move.code);
        QStringList others = move.awaitingUsers;
        others.removeAll(userName);
        if (!others.isEmpty()) {
            context_.prompt.tell(
                QStringLiteral("Estes usuários precisarão de uma nova senha, cadastrada por um "
                               "Administrador: %1.")
                    .arg(others.join(QStringLiteral(", "))),
                MessageIcon::Information);
        }
    }
    // The sheet is offered over the main menu, once the church is open.
    if (openChurch() && move.done) {
        offerRecoverySheet(*move.code);
    }
}

void UsrLogin::cmdNovaSenha_Click() {
    trap(QStringLiteral("cmdNovaSenha_Click"), [this] {
        QString password = form_.text(kNewPassword);
        const QString refusal = passwordRefusal(password);
        if (!refusal.isEmpty()) {
            context_.prompt.tell(refusal, MessageIcon::Exclamation);
            form_.setFocus(kNewPassword);
            return;
        }
        if (password != form_.text(kNewConfirmation)) {
            context_.prompt.tell(QStringLiteral("A confirmação não confere com a nova senha."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kNewConfirmation);
            return;
        }
        const int index = static_cast<int>(form_[kUser].items.indexOf(movingUser_));
        if (index < 0 || !UserAccounts(context_.store)
                              .setPassword(form_[kCodes].items.at(index).toLongLong(), password)) {
            return;
        }
        form_.setText(kNewPassword, QString());
        form_.setText(kNewConfirmation, QString());
        form_.setVisible(QStringLiteral("FrameNovaSenha"), false);
        moveOlderFile(movingUser_, password);
        wipeText(password);
    });
}

// The upkeep that needs the database open: the check of the file, the hashing of clear
// passwords an older file kept, the schema's upgrade and the copies a change of key left
// under the older key, and the compaction an erasure left waiting.
bool UsrLogin::openChurch() {
    DataStore& store = context_.store;
    if (!store.onServer() && store.churchKey() != nullptr && !databaseReadyAtStart(context_)) {
        context_.navigator.endProgram();
        return false;
    }
    protectClearPasswords();
    SchemaUpgrade(store).AtualizaFalecido();
    // Every member gets his admission in the history before any screen counts it.
    SchemaUpgrade(store).AtualizaMovimentos();
    finishCopiesUnderOlderKey(store);
    // An erasure made while other copies had the file open left its compaction for now.
    compactWhenMarked(store);
    enterMainMenu();
    return true;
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
        QString password = form_.text(QStringLiteral("txtsenhanovo"));
        if (UserAccounts(context_.store).registerFromForm(form_, context_.prompt)) {
            context_.user = newUser;
            if (context_.store.onServer()) {
                enterServer(newUser, password);
            } else {
                form_[kUser].items << newUser;
                moveOlderFile(newUser, password);
            }
        }
        wipeText(password);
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

void UsrLogin::offerRecoverySheet(const RecoveryCode& code) {
    velorina::offerRecoverySheet(context_, form_.text(QStringLiteral("TextIgreja")), code);
}

void UsrLogin::askRecoveryCode(const QString& copy) {
    codeCopy_ = copy;
    form_.setText(
        QStringLiteral("lblCodigo"),
        copy.isEmpty()
            ? QStringLiteral("O arquivo de chaves deste banco de dados (BDAROLVASTRA.chaves) não "
                             "pode ser usado. Digite o código de recuperação da folha de "
                             "recuperação, o seu usuário e uma nova senha: as chaves de acesso "
                             "são refeitas e os outros usuários recebem uma nova senha de um "
                             "Administrador.")
            : QStringLiteral("A cópia %1 não abre com a chave deste computador. Digite o código "
                             "de recuperação da folha de recuperação da igreja, o seu usuário e "
                             "uma nova senha.")
                  .arg(u'"' + QDir::toNativeSeparators(copy) + u'"'));
    form_.setText(QStringLiteral("cmdUsarCodigo"), copy.isEmpty()
                                                       ? QStringLiteral("Refazer e Acessar")
                                                       : QStringLiteral("Restaurar e Acessar"));
    form_.setVisible(QStringLiteral("FrameLogin"), false);
    form_.setVisible(QStringLiteral("FramePrimeiroUsuario"), false);
    form_.setVisible(QStringLiteral("FrameCad"), false);
    form_.setVisible(QStringLiteral("FrameCodigo"), true);
    form_.setFocus(QStringLiteral("txtCodigo"));
}

void UsrLogin::cmdRestaurarCopia_Click() {
    trap(QStringLiteral("cmdRestaurarCopia_Click"), [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Escolha a cópia de segurança a restaurar");
        request.startFolder = removableDriveFolder();
        request.filters = DataStore::databaseFileFilters();
        const QString chosen = context_.prompt.openFile(request);
        if (chosen.isEmpty()) {
            return;
        }
        DataStore& store = context_.store;
        // A copy made before the church had its own key opens with an older key: it is
        // restored as it is, and moves to a key of its own at the first login.
        if (const std::optional<QString> older = olderKeyOpening(chosen, store.programFolder());
            older && store.churchKey() == nullptr && !older->isEmpty()) {
            store.useKeyText(*older);
            const CopyOutcome restored = restoreDatabaseFrom(store, chosen);
            context_.prompt.tell(
                restored.done ? QStringLiteral("Cópia restaurada: %1.")
                                    .arg(u'"' + QDir::toNativeSeparators(chosen) + u'"')
                              : restored.message,
                restored.done ? MessageIcon::Information : MessageIcon::Exclamation);
            if (restored.done) {
                context_.navigator.returnToLogin();
            }
            return;
        }
        askRecoveryCode(chosen);
    });
}

// The user and the new password are lower-cased as they are typed, as at the login.
void UsrLogin::txtUsuarioCodigo_Change() {
    lowerCaseKeepingCaret(form_[QStringLiteral("txtUsuarioCodigo")]);
}
void UsrLogin::txtSenhaCodigo_Change() {
    lowerCaseKeepingCaret(form_[QStringLiteral("txtSenhaCodigo")]);
}
void UsrLogin::txtConfirmaSenhaCodigo_Change() {
    lowerCaseKeepingCaret(form_[QStringLiteral("txtConfirmaSenhaCodigo")]);
}

void UsrLogin::cmdVoltarCodigo_Click() {
    if (codeCopy_.isEmpty()) {
        cmdSair_Click();  // the slot file is of no use: there is no other way in
        return;
    }
    codeCopy_.clear();
    form_.setVisible(QStringLiteral("FrameCodigo"), false);
    Form_Load();
}

void UsrLogin::cmdUsarCodigo_Click() {
    trap(QStringLiteral("cmdUsarCodigo_Click"), [this] {
        const std::optional<RecoveryCode> code = typedRecoveryCode(form_, context_.prompt);
        if (!code) {
            return;
        }
        NewPassword user{form_.text(QStringLiteral("txtUsuarioCodigo")).trimmed(),
                         form_.text(QStringLiteral("txtSenhaCodigo"))};
        if (user.userName.isEmpty()) {
            context_.prompt.tell(QStringLiteral("Você deve informar o nome do Usuario!"),
                                 MessageIcon::Exclamation);
            form_.setFocus(QStringLiteral("txtUsuarioCodigo"));
            return;
        }
        if (user.password != form_.text(QStringLiteral("txtConfirmaSenhaCodigo"))) {
            context_.prompt.tell(QStringLiteral("Divergência entre as senhas digitadas"),
                                 MessageIcon::Information);
            form_.setFocus(QStringLiteral("txtConfirmaSenhaCodigo"));
            wipeText(user.password);
            return;
        }
        DataStore& store = context_.store;
        const CodeUse used = codeCopy_.isEmpty()
                                 ? rebuildSlotsWithCode(store, *code, user)
                                 : restoreCopyWithCode(store, codeCopy_, *code, user);
        wipeText(user.password);
        if (!used.done) {
            context_.prompt.tell(used.message, MessageIcon::Exclamation);
            return;
        }
        for (const QString& field : {QStringLiteral("txtCodigo"), QStringLiteral("txtSenhaCodigo"),
                                     QStringLiteral("txtConfirmaSenhaCodigo")}) {
            form_.setText(field, QString());
        }
        context_.prompt.tell(
            codeCopy_.isEmpty()
                ? QStringLiteral("As chaves de acesso foram refeitas com o código de recuperação. "
                                 "Os outros usuários precisarão de uma nova senha, cadastrada "
                                 "por um Administrador.")
                : QStringLiteral("Cópia restaurada com o código de recuperação: %1. Os outros "
                                 "usuários da cópia precisarão de uma nova senha, cadastrada por "
                                 "um Administrador.")
                      .arg(u'"' + QDir::toNativeSeparators(codeCopy_) + u'"'),
            MessageIcon::Information);
        codeCopy_.clear();
        context_.user = user.userName;
        form_.setVisible(QStringLiteral("FrameCodigo"), false);
        openChurch();
    });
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
