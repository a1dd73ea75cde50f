/*
 * Gives a new recovery code to the secretary and reads one back. The code is shown once in an
 * information message, and printing its sheet is offered when the program can print. A code typed
 * in the txtCodigo box is parsed, and the problem is told when it cannot be read.
 */
#include "app/recovery_code_notice.h"

#include "app/form.h"
#include "app/program_context.h"

#include "data/prompt.h"
#include "keys/recovery_code.h"
#include "keys/secret_bytes.h"

namespace velorina {

void handOverRecoveryCode(Prompt& prompt, const QString& lead, const RecoveryCode& code) {
    const SecretBytes shown = code.text();
    QString text =
        lead + QStringLiteral(
                   " Anote e guarde em lugar seguro o código de recuperação, que "
                   "abre qualquer cópia do banco de dados:\r\n\r\n%1\r\n\r\nEle "
                   "não será mostrado de novo.")
                   .arg(QString::fromLatin1(shown.chars(), static_cast<qsizetype>(shown.size())));
    prompt.tell(text, MessageIcon::Information);
    // text holds the code in the clear, so it goes to wipeText as soon as the prompt returns.
    wipeText(text);
}

void offerRecoverySheet(ProgramContext& context, const QString& church, const RecoveryCode& code) {
    // Without a showRecoverySheet the secretary is not even asked.
    if (!context.showRecoverySheet) {
        return;
    }
    if (context.prompt.ask(QStringLiteral("Deseja imprimir agora a folha de recuperação, com o "
                                          "código, o nome da igreja e a data? Ela pode ser "
                                          "impressa de novo na tela \"Cópia de segurança\"."),
                           MessageIcon::Information, MessageAnswer::Yes)) {
        context.showRecoverySheet(church, code);
    }
}

std::optional<RecoveryCode> typedRecoveryCode(Form& form, Prompt& prompt) {
    RecoveryCodeReading reading = readRecoveryCode(form.text(QStringLiteral("txtCodigo")));
    // On a failed reading the message is told and the box refocused, yet reading.code is moved out
    // either way; the caller goes by whether it holds a value.
    if (!reading.ok()) {
        prompt.tell(reading.message(), MessageIcon::Exclamation);
        form.setFocus(QStringLiteral("txtCodigo"));
    }
    return std::move(reading.code);
}

}  // namespace velorina
