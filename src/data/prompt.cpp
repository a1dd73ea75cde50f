/*
 * Gives Prompt's shared behaviour: tell and ask wrap message with messageTitle and OK or Yes/No
 * buttons. The default progress does nothing, and the default file dialogs return empty text,
 * which reads as a cancel. The free functions return fixed captions.
 */
#include "data/prompt.h"

namespace velorina {

void Prompt::tell(const QString& text, MessageIcon icon) {
    message(text, messageTitle(), icon, MessageButtons::Ok);
}

bool Prompt::ask(const QString& text, MessageIcon icon, MessageAnswer defaultAnswer) {
    return message(text, messageTitle(), icon, MessageButtons::YesNo, defaultAnswer) ==
           MessageAnswer::Yes;
}

void Prompt::progress(const QString&, int, int) {}

QString Prompt::saveFile(const FileDialogRequest&) {
    return QString();
}

QString Prompt::chooseFolder(const FileDialogRequest&) {
    return QString();
}

QString programTitle() {
    return QStringLiteral("Velorina");
}
QString messageTitle() {
    return QStringLiteral("KESTRAMUND VADUDIRA");
}
QString errorReportTitle() {
    return QStringLiteral("KESTRAMUND VADUDIRA!");
}
QString exitDialogCaption() {
    return QStringLiteral("KESTRAMUND VADUDIRA ");
}
QString supportContact() {
    return QStringLiteral("suporte@velorina.com.br");
}

}  // namespace velorina
