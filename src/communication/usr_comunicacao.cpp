/*
 * Drives the communication screen: choosing who is reached, editing the message wording,
 * previewing it, opening WhatsApp chats one member at a time and showing the send log. Form_Load
 * upgrades the schema and reads the church name and the active roll, then fills each control in
 * turn. The audience list and group combo become an AudienceChoice through choice(), from which
 * loadRecipients reads recipients_. showRecipients, the preview and the WhatsApp step all index
 * into that vector by row. whatsAppDone_ and toRetry_ hold progress for the current list and are
 * cleared whenever it is read again.
 */
#include "communication/usr_comunicacao.h"

#include "communication/label_settings.h"
#include "communication/send_log.h"
#include "communication/whatsapp_link.h"
#include "data/data_store.h"
#include "data/schema_upgrade.h"
#include "data/text_compare.h"
#include "registers/member_choice.h"

namespace velorina {
namespace {

// Only these kinds enable the group combo.
bool needsGroup(AudienceKind kind) {
    return kind == AudienceKind::Congregation || kind == AudienceKind::Society ||
           kind == AudienceKind::SchoolClass;
}

QString reachCell(const Recipient& r, bool chatOpened) {
    const QString reach = reachText(r);
    // The suffix marks members whose WhatsApp chat was opened since the list was last read.
    return chatOpened ? reach + QStringLiteral(" (conversa aberta)") : reach;
}

}  // namespace

UsrComunicacao::UsrComunicacao(ProgramContext& context, UrlOpener opener)
    : Screen(QStringLiteral("UsrComunicacao"), context), opener_(std::move(opener)) {
    // The controls the screen reads; the window adds its widgets under the same names.
    for (const QString& control :
         {kList,          kGroup,     kPickMember, kRecipients,  kCounts,        kWording,
          kSubject,       kBody,      kPreview,    kLog,         kServer,        kPort,
          kStartTls,      kTls,       kUser,       kPassword,    kPasswordState, kSenderName,
          kSenderAddress, kAuthority, kLabelSheet, kLabelRows,   kLabelColumns,  kLabelWidth,
          kLabelHeight,   kLabelTop,  kLabelLeft,  kLabelAcross, kLabelDown}) {
        // operator[] creates each named control's state, so later at() calls on these names find
        // an entry before the window sets anything.
        form_[control];
    }
    QStringList titles;
    for (AudienceKind kind : audienceKinds()) {
        titles << audienceTitle(kind);
    }
    // The items follow audienceKinds() order; choice() relies on this to map the list index back
    // to a kind.
    form_[kList].items = titles;
    form_[kRecipients].headers = {QStringLiteral("Membro"), QStringLiteral("E-mail"),
                                  QStringLiteral("Celular"), QStringLiteral("Pode receber por")};
    form_[kLog].headers = {QStringLiteral("Membro"), QStringLiteral("Endereço"),
                           QStringLiteral("Data e hora"), QStringLiteral("Resultado")};
}

void UsrComunicacao::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        // The upgrades run before any reading, so the tables read below and by the load helpers
        // are in their current form.
        SchemaUpgrade upgrade(context_.store);
        upgrade.AtualizaDocumentos();
        upgrade.AtualizaSociedades();
        upgrade.AtualizaEscolaDominical();
        upgrade.AtualizaComunicacao();
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select Igreja from TbIgrejas"), CursorUse::List);
        // An empty TbIgrejas leaves churchName_ empty, and churchName() then falls back to
        // "igreja".
        churchName_ = store.rs().eof() ? QString() : nameAsWritten(store.rs().text(0));
        store.FechaDB();
        std::vector<MemberFacts> members =
            readMemberFacts(context_.store, QStringLiteral("Ativo = 'SIM'"));
        // A stable sort on trimmed names with compareText, so members with equal names keep the
        // order they were read in.
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
            return compareText(a.name.trimmed(), b.name.trimmed()) < 0;
        });
        rollEntries_ = memberEntries(members);
        form_[kPickMember].items = entryLabels(rollEntries_);
        // No member is preselected; cmdIncluirMembro_Click asks for one while the index is -1.
        form_[kPickMember].currentIndex = -1;
        form_.setText(kList, audienceTitle(AudienceKind::BirthdaysToday));
        // choice() reads the index, not the text, so both are set.
        form_[kList].currentIndex = 0;
        // loadGroups comes before loadRecipients because choice() reads the group combo that
        // loadGroups fills.
        loadGroups();
        loadRecipients();
        loadWordings(kBirthdayWording);
        loadSettingsFields();
        loadLog();
        loadLabelSettings();
    });
}

AudienceChoice UsrComunicacao::choice() const {
    const int index = form_.at(kList).currentIndex;
    // An index out of range, such as -1 before any pick, falls back to BirthdaysToday.
    const AudienceKind kind = index >= 0 && index < std::ssize(audienceKinds())
                                  ? audienceKinds().at(index)
                                  : AudienceKind::BirthdaysToday;
    const ControlState& group = form_.at(kGroup);
    if (kind == AudienceKind::SchoolClass) {
        const int at = group.currentIndex;
        // A class is passed by its code from groupCodes_, or -1 when none is chosen. The other
        // kinds pass the group's text and the hand-picked codes.
        return {kind, QString(), at >= 0 && at < std::ssize(groupCodes_) ? groupCodes_[at] : -1};
    }
    return {kind, group.text, 0, picked_};
}

void UsrComunicacao::loadGroups() {
    const AudienceKind kind = choice().kind;
    QStringList items;
    groupCodes_.clear();
    QString sql;
    if (kind == AudienceKind::Congregation) {
        // The headquarters row and all congregations get code 0, as do societies; only classes
        // carry real codes.
        sql = QStringLiteral("Select 0, 'SEDE' union Select 0, Congregacao from TBCongregacoes");
    } else if (kind == AudienceKind::Society) {
        sql = QStringLiteral("Select distinct 0, Sociedade from TBSociedadeMembros");
    } else if (kind == AudienceKind::SchoolClass) {
        sql = QStringLiteral("Select Codigo, Classe from TBEDClasses order by Classe");
    }
    if (!sql.isEmpty()) {
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(sql, CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            // Blank names, and names repeated after trimming, are skipped. A code is pushed only
            // together with its name, so groupCodes_[i] stays matched to items[i].
            if (!rs.text(1).trimmed().isEmpty() && !items.contains(rs.text(1).trimmed())) {
                items << rs.text(1).trimmed();
                groupCodes_.push_back(rs.text(0).toLongLong());
            }
        }
        store.FechaDB();
    }
    ControlState& group = form_[kGroup];
    group.items = items;
    // The first group is chosen by default, or none when the list is empty.
    group.currentIndex = items.isEmpty() ? -1 : 0;
    group.text = items.isEmpty() ? QString() : items.first();
    group.enabled = needsGroup(kind);
    const bool picking = kind == AudienceKind::HandPicked;
    form_.setEnabled(kPickMember, picking);
    // The member picker and its two buttons work only for the hand-picked list.
    form_.setEnabled(QStringLiteral("cmdIncluirMembro"), picking);
    form_.setEnabled(QStringLiteral("cmdLimparEscolhidos"), picking);
}

void UsrComunicacao::loadRecipients() {
    recipients_ = readAudience(context_.store, choice(), context_.today());
    // A new list restarts the WhatsApp progress and the retry set, and the retry button stays
    // disabled.
    whatsAppDone_.clear();
    toRetry_.clear();
    form_.setEnabled(QStringLiteral("cmdTentarNovamente"), false);
    showRecipients();
}

void UsrComunicacao::showRecipients() {
    ControlState& list = form_[kRecipients];
    ListRows rows;
    for (const Recipient& r : recipients_) {
        rows.push_back({r.name, r.email, r.mobile, reachCell(r, whatsAppDone_.count(r.code) > 0)});
    }
    // The selected row survives a refresh only while it still exists. For example, row 7 in a list
    // that now has 5 rows becomes -1.
    const int selected = list.selectedRow;
    list.setRows(std::move(rows));
    list.selectedRow = selected < std::ssize(recipients_) ? selected : -1;
    const AudienceCounts counts = countAudience(recipients_);
    // For example, one member shows as "1 membro" and twelve as "12 membros"; members without
    // consent are counted but not listed.
    form_.setText(kCounts, QStringLiteral("%1 na lista: %2 por e-mail, %3 por WhatsApp. %4 sem "
                                          "consentimento para mensagens ficam de fora.")
                               .arg(counts.total == 1 ? QStringLiteral("1 membro")
                                                      : QString::number(counts.total) +
                                                            QStringLiteral(" membros"))
                               .arg(counts.byEmail)
                               .arg(counts.byWhatsApp)
                               .arg(counts.withoutConsent));
}

void UsrComunicacao::CBLista_Click() {
    trap(QStringLiteral("CBLista_Click"), [this] {
        loadGroups();
        loadRecipients();
    });
}

void UsrComunicacao::CBGrupo_Click() {
    trap(QStringLiteral("CBGrupo_Click"), [this] { loadRecipients(); });
}

void UsrComunicacao::cmdIncluirMembro_Click() {
    trap(QStringLiteral("cmdIncluirMembro_Click"), [this] {
        const int index = form_.at(kPickMember).currentIndex;
        if (index < 0 || index >= std::ssize(rollEntries_)) {
            context_.prompt.tell(QStringLiteral("Escolha o membro na lista."),
                                 MessageIcon::Exclamation);
            return;
        }
        const qint64 code = rollEntries_[index].code;
        // A member already picked is not added twice.
        if (std::find(picked_.begin(), picked_.end(), code) == picked_.end()) {
            picked_.push_back(code);
        }
        loadRecipients();
    });
}

void UsrComunicacao::cmdLimparEscolhidos_Click() {
    trap(QStringLiteral("cmdLimparEscolhidos_Click"), [this] {
        picked_.clear();
        loadRecipients();
    });
}

void UsrComunicacao::loadWordings(const QString& shown) {
    wordings_ = readWordings(context_.store);
    QStringList names;
    int current = 0;
    for (const MessageWording& wording : wordings_) {
        // When no wording has the shown name, index 0 is selected. names.value(0) is empty when
        // there are no wordings.
        if (wording.name == shown) {
            current = static_cast<int>(names.size());
        }
        names << wording.name;
    }
    form_[kWording].items = names;
    form_[kWording].currentIndex = current;
    form_.setText(kWording, names.value(current));
    showWording();
}

void UsrComunicacao::showWording() {
    const int index = form_.at(kWording).currentIndex;
    // An index out of range leaves the subject, body and preview as they were.
    if (index < 0 || index >= std::ssize(wordings_)) {
        return;
    }
    form_.setText(kSubject, wordings_[index].subject);
    form_.setText(kBody, wordings_[index].body);
    form_.setText(kPreview, QString());
}

void UsrComunicacao::CBTexto_Click() {
    trap(QStringLiteral("CBTexto_Click"), [this] { showWording(); });
}

MessageWording UsrComunicacao::typedWording() const {
    // The name is upper-cased, so names typed in any case become one upper-case name. The body
    // keeps its blanks.
    return {form_.text(kWording).trimmed().toUpper(), form_.text(kSubject).trimmed(),
            form_.text(kBody)};
}

void UsrComunicacao::cmdGravarTexto_Click() {
    trap(QStringLiteral("cmdGravarTexto_Click"), [this] {
        const MessageWording wording = typedWording();
        // A body of only blanks counts as empty, though the saved body keeps its blanks.
        if (wording.name.isEmpty() || wording.subject.isEmpty() ||
            wording.body.trimmed().isEmpty()) {
            context_.prompt.tell(
                QStringLiteral("Dê um nome ao texto e escreva o assunto e a mensagem."),
                MessageIcon::Exclamation);
            return;
        }
        saveWording(context_.store, wording);
        // Reloading with the saved name selects it again in the combo.
        loadWordings(wording.name);
        context_.prompt.tell(QStringLiteral("Texto \"%1\" gravado.").arg(wording.name),
                             MessageIcon::Information);
    });
}

QString UsrComunicacao::churchName() const {
    return churchName_.isEmpty() ? QStringLiteral("igreja") : churchName_;
}

WordingValues UsrComunicacao::wordingValues() const {
    return {churchName(), context_.today()};
}

const Recipient* UsrComunicacao::previewMember() const {
    const int row = form_.at(kRecipients).selectedRow;
    if (row >= 0 && row < std::ssize(recipients_)) {
        // With no row selected, the preview uses the first recipient; it returns null only when
        // the list is empty.
        return &recipients_[row];
    }
    return recipients_.empty() ? nullptr : &recipients_.front();
}

void UsrComunicacao::cmdPrevia_Click() {
    trap(QStringLiteral("cmdPrevia_Click"), [this] {
        const Recipient* member = previewMember();
        if (member == nullptr) {
            context_.prompt.tell(QStringLiteral("A lista escolhida não tem nenhum membro."),
                                 MessageIcon::Exclamation);
            return;
        }
        const MessageWording wording = typedWording();
        const WordingValues values = wordingValues();
        // The sender address typed on the screen, not the stored one, goes into the opt-out
        // footer, so the preview shows unsaved edits.
        const QString reply = form_.text(kSenderAddress).trimmed();
        form_.setText(kPreview, QStringLiteral("Para: %1 <%2>\nAssunto: %3\n\n%4%5")
                                    .arg(nameAsWritten(member->name), member->email,
                                         fillWording(wording.subject, *member, values),
                                         fillWording(wording.body, *member, values),
                                         optOutFooter(churchName(), reply)));
    });
}

void UsrComunicacao::cmdWhatsApp_Click() {
    trap(QStringLiteral("cmdWhatsApp_Click"), [this] {
        const Recipient* next = nullptr;
        // Takes the first recipient in list order who can be reached by WhatsApp and whose chat
        // has not been opened since the list was read. Each click handles one member.
        for (const Recipient& r : recipients_) {
            if (r.byWhatsApp == Reach::Yes && !whatsAppDone_.count(r.code)) {
                next = &r;
                break;
            }
        }
        if (next == nullptr) {
            context_.prompt.tell(
                QStringLiteral("Não há mais ninguém desta lista para chamar pelo WhatsApp."),
                MessageIcon::Information);
            return;
        }
        const MessageWording wording = typedWording();
        const QUrl url =
            whatsAppChatUrl(next->mobile, fillWording(wording.body, *next, wordingValues()));
        // A missing opener counts as a failure, just like an opener that returns false.
        const bool opened = opener_ && opener_(url);
        // The attempt is logged whether or not the chat opened. A failed member is left out of
        // whatsAppDone_, so the next click offers the same member again.
        appendSendLog(
            context_.store,
            {next->code, next->name, kWhatsAppChannel, whatsAppNumber(next->mobile),
             QDateTime::currentDateTime(), fillWording(wording.subject, *next, wordingValues()),
             opened,
             opened ? QString() : QStringLiteral("O navegador não abriu o endereço do WhatsApp.")});
        if (!opened) {
            context_.prompt.tell(
                QStringLiteral("Não foi possível abrir o WhatsApp para %1.").arg(next->name),
                MessageIcon::Exclamation);
        } else {
            whatsAppDone_.insert(next->code);
        }
        showRecipients();
        // The log is read again so that the new row shows at the top.
        loadLog();
    });
}

void UsrComunicacao::loadLog() {
    ListRows rows;
    for (const SendLogEntry& entry : readSendLog(context_.store)) {
        rows.push_back(sendLogCells(entry));
    }
    form_[kLog].setRows(std::move(rows));
}

void UsrComunicacao::cmdFecharComunicacao_Click() {
    context_.navigator.closeScreen(name());
}

}  // namespace velorina
