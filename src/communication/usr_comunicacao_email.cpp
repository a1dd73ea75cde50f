// "Comunicação": the church's e-mail account and the sending of e-mails.
#include "communication/usr_comunicacao.h"

#include "communication/smtp_sender.h"
#include "communication/smtp_settings.h"
#include "data/prompt.h"
#include "keys/secret_bytes.h"

namespace velorina {

// Fills the account fields from what is stored. The password box is always left blank, so only the
// state label tells whether a password is kept, no longer readable, or missing.
void UsrComunicacao::loadSettingsFields() {
    const StoredSmtpSettings stored = readSmtpSettings(context_.store);
    const SmtpSettings& s = stored.settings;
    form_.setText(kServer, s.server);
    form_.setText(kPort, QString::number(s.port));
    form_[kStartTls].checked = s.security == SmtpSecurity::StartTls;
    form_[kTls].checked = s.security == SmtpSecurity::Tls;
    form_.setText(kUser, s.user);
    form_.setText(kPassword, QString());
    form_.setText(kPasswordState,
                  stored.passwordUnreadable
                      ? QStringLiteral("A senha guardada não vale mais: digite-a de novo.")
                  : stored.passwordStored ? QStringLiteral("Senha guardada (cifrada).")
                                          : QStringLiteral("Nenhuma senha guardada."));
    // An empty stored sender name shows the church's name, so the first save proposes it.
    form_.setText(kSenderName, s.senderName.isEmpty() ? churchName_ : s.senderName);
    form_.setText(kSenderAddress, s.senderAddress);
    form_.setText(kAuthority, s.authorityFile);
}

// Builds the account from the fields and checks it before the password is read. When the account
// is refused, the method returns with the typed password still in its box.
void UsrComunicacao::cmdGravarEmail_Click() {
    trap(QStringLiteral("cmdGravarEmail_Click"), [this] {
        SmtpSettings settings;
        settings.server = form_.text(kServer).trimmed();
        settings.port = form_.text(kPort).trimmed().toInt();
        // Any state other than the Tls option checked is saved as StartTls, including both options
        // unchecked.
        settings.security = form_.at(kTls).checked ? SmtpSecurity::Tls : SmtpSecurity::StartTls;
        settings.user = form_.text(kUser).trimmed();
        settings.senderName = form_.text(kSenderName).trimmed();
        settings.senderAddress = form_.text(kSenderAddress).trimmed();
        settings.authorityFile = form_.text(kAuthority).trimmed();
        if (const QString problem = SmtpSender::settingsProblem(settings); !problem.isEmpty()) {
            context_.prompt.tell(problem, MessageIcon::Exclamation);
            return;
        }
        // The typed text goes into SecretBytes, then the QString is passed to wipeText and the box
        // is cleared. An empty box gives newPassword false, which saveSmtpSettings receives
        // together with the empty secret.
        QString typed = form_.text(kPassword);
        const bool newPassword = !typed.isEmpty();
        settings.password = SecretBytes::fromUtf8(typed);
        wipeText(typed);
        form_.setText(kPassword, QString());
        if (const QString refusal = saveSmtpSettings(context_.store, settings, newPassword);
            !refusal.isEmpty()) {
            context_.prompt.tell(refusal, MessageIcon::Exclamation);
            return;
        }
        // Reloading makes the password-state label reflect what the store now holds, not what was
        // typed.
        loadSettingsFields();
        context_.prompt.tell(QStringLiteral("A conta de e-mail da igreja foi gravada."),
                             MessageIcon::Information);
    });
}

// Gives the stored account only when it can be sent with. Otherwise it tells the user why and
// returns nullopt. A settings problem is reported in place of the unreadable-password message, so
// one message is shown.
std::optional<SmtpSettings> UsrComunicacao::usableSettings() {
    StoredSmtpSettings stored = readSmtpSettings(context_.store);
    QString problem = SmtpSender::settingsProblem(stored.settings);
    if (problem.isEmpty() && stored.passwordUnreadable) {
        problem = QStringLiteral(
            "A senha do e-mail guardada não vale mais (a chave da igreja "
            "mudou). Digite-a de novo e clique em \"Gravar conta\".");
    }
    if (!problem.isEmpty()) {
        context_.prompt.tell(problem, MessageIcon::Exclamation);
        return std::nullopt;
    }
    return std::move(stored.settings);
}

// The test uses the stored account through usableSettings, not the fields as typed, so edits that
// were not saved are not tested.
void UsrComunicacao::cmdTestar_Click() {
    trap(QStringLiteral("cmdTestar_Click"), [this] {
        const std::optional<SmtpSettings> settings = usableSettings();
        if (!settings) {
            return;
        }
        const SendResult result = SmtpSender(*settings).test();
        if (result.ok()) {
            context_.prompt.tell(QStringLiteral("O servidor de e-mail aceitou a conta da igreja. "
                                                "Tudo pronto para enviar."),
                                 MessageIcon::Information);
        } else {
            context_.prompt.tell(result.text, MessageIcon::Exclamation);
        }
    });
}

// Checks in order: a usable account, a subject and a body, at least one member reachable by
// e-mail, and then the user's confirmation. A body of only spaces is refused, but the subject is
// only checked for being empty.
void UsrComunicacao::send(const std::vector<Recipient>& members) {
    const std::optional<SmtpSettings> settings = usableSettings();
    if (!settings) {
        return;
    }
    const MessageWording wording = typedWording();
    if (wording.subject.isEmpty() || wording.body.trimmed().isEmpty()) {
        context_.prompt.tell(QStringLiteral("Escreva o assunto e a mensagem."),
                             MessageIcon::Exclamation);
        return;
    }
    // Only members with byEmail equal to Reach::Yes count. For example, 10 members of whom 7
    // qualify give "a 7 membros" in the question.
    const auto reachable = std::count_if(
        members.begin(), members.end(), [](const Recipient& r) { return r.byEmail == Reach::Yes; });
    if (reachable == 0) {
        context_.prompt.tell(QStringLiteral("Ninguém desta lista pode receber e-mail (falta o "
                                            "endereço ou o consentimento)."),
                             MessageIcon::Exclamation);
        return;
    }
    if (!context_.prompt.ask(
            QStringLiteral("Enviar \"%1\" por e-mail a %2 %3, uma mensagem para cada um?")
                .arg(wording.name)
                .arg(reachable)
                .arg(reachable == 1 ? QStringLiteral("membro") : QStringLiteral("membros")),
            MessageIcon::None, MessageAnswer::Yes)) {
        return;
    }
    // Without a callback set through setSendProgress, the fallback reports to the prompt and
    // always returns true, so the send cannot be cancelled.
    Prompt& prompt = context_.prompt;
    const CampaignProgress progress =
        progress_ ? progress_ : [&prompt](int done, int total, const QString& name) {
            prompt.progress(QStringLiteral("Enviado para ") + name, done, total);
            return true;
        };
    const CampaignReport report =
        sendEmails(context_.store, *settings, members, wording, wordingValues(), progress);
    // toRetry_ is replaced, not extended. It starts from the members not tried and then gets each
    // failed member: 3 not tried plus 2 failures gives 5 codes, and the retry button is enabled.
    toRetry_ = report.notTried;
    QStringList failures;
    for (const EmailOutcome& outcome : report.outcomes) {
        if (!outcome.result.ok()) {
            toRetry_.push_back(outcome.member);
            failures << QStringLiteral("%1 (%2): %3")
                            .arg(outcome.name, outcome.address, outcome.result.text);
        }
    }
    form_.setEnabled(QStringLiteral("cmdTentarNovamente"), !toRetry_.empty());
    loadLog();
    QString summary = QStringLiteral("Mensagens enviadas: %1.").arg(report.sentCount());
    if (!failures.isEmpty()) {
        summary +=
            QStringLiteral("\nNão enviadas: %1.\n").arg(failures.size()) + failures.join(u'\n');
    }
    // A cancel and a stop both count the untried members. The text of stoppedBecause only selects
    // the message and is not shown.
    if (report.cancelled) {
        summary += QStringLiteral("\nO envio foi cancelado; %1 ficaram sem tentar.")
                       .arg(report.notTried.size());
    } else if (!report.stoppedBecause.isEmpty()) {
        summary +=
            QStringLiteral("\nO envio parou; %1 ficaram sem tentar.").arg(report.notTried.size());
    }
    if (!toRetry_.empty()) {
        summary += QStringLiteral("\nUse \"Tentar de novo\" para as que não foram.");
    }
    // The information icon is used only when nothing failed and nothing was left untried.
    context_.prompt.tell(summary, failures.isEmpty() && report.notTried.empty()
                                      ? MessageIcon::Information
                                      : MessageIcon::Exclamation);
}

void UsrComunicacao::cmdEnviarEmail_Click() {
    trap(QStringLiteral("cmdEnviarEmail_Click"), [this] { send(recipients_); });
}

// Rebuilds the members from recipients_ in list order, keeping those whose code is in toRetry_.
// Members no longer in the list are dropped, and send then overwrites toRetry_.
void UsrComunicacao::cmdTentarNovamente_Click() {
    trap(QStringLiteral("cmdTentarNovamente_Click"), [this] {
        std::vector<Recipient> again;
        for (const Recipient& r : recipients_) {
            if (std::find(toRetry_.begin(), toRetry_.end(), r.code) != toRetry_.end()) {
                again.push_back(r);
            }
        }
        send(again);
    });
}

}  // namespace velorina
