/*
 * Builds the program's version and licence strings, and the title and text of the about box from
 * them, with the program's title and support contact.
 */
#include "app/about.h"

#include "data/prompt.h"

namespace velorina {

// The version is the VELORINA_VERSION macro, which the build must define, so this file does not
// compile without it.
QString programVersion() {
    return QStringLiteral(VELORINA_VERSION);
}

QString programLicence() {
    return QStringLiteral("GNU GPL versão 3 ou posterior (GPL-3.0-or-later)");
}

QString aboutTitle() {
    return QStringLiteral("Sobre o ") + programTitle();
}

// Lines are joined with CRLF; two in a row leave a blank line between the description, the licence
// and the support sections.
QString aboutText() {
    const QString crlf = QStringLiteral("\r\n");
    return programTitle() + QStringLiteral(" versão ") + programVersion() + crlf +
           QStringLiteral(
               "Cadastro da igreja para a secretaria: igreja, congregações, rol de "
               "membros, pastores, oficiais e relatórios.") +
           crlf + crlf + QStringLiteral("Licença: ") + programLicence() + QStringLiteral(".") +
           crlf +
           QStringLiteral(
               "Este programa é software livre: pode ser copiado, modificado e "
               "redistribuído nos termos dessa licença, sem nenhuma garantia.") +
           crlf + crlf + QStringLiteral("Suporte: ") + supportContact();
}

}  // namespace velorina
