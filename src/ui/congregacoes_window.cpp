/*
 * Builds the congregations register screen: a UsrCongregacoes made from the session's context and
 * the table of its fields are handed to RegisterWindow, which does the rest.
 */
#include "ui/congregacoes_window.h"

#include "registers/usr_congregacoes.h"
#include "ui/program_session.h"

namespace velorina {
namespace {

// One entry per field: the caption shown and the widget's name, then the numbers and, for CBUF
// only, the flag that RegisterWindow reads.
std::vector<RegisterField> congregationFields() {
    return {
        {QStringLiteral("Congregação:"), QStringLiteral("txtCongregacao"), 0, 0, 4},
        {QStringLiteral("Igreja sede:"), QStringLiteral("txtigreja"), 1, 0, 4},
        {QStringLiteral("Endereço:"), QStringLiteral("txtendereco"), 2, 0, 3},
        {QStringLiteral("Nº:"), QStringLiteral("txtnum"), 2, 3},
        {QStringLiteral("Complemento:"), QStringLiteral("txtcomplemento"), 3, 0, 2},
        {QStringLiteral("Bairro:"), QStringLiteral("txtbairro"), 3, 2, 2},
        {QStringLiteral("Cidade:"), QStringLiteral("txtcidade"), 4, 0, 2},
        {QStringLiteral("UF:"), QStringLiteral("CBUF"), 4, 2, 1, true},
        {QStringLiteral("CEP:"), QStringLiteral("txtcep"), 4, 3},
        {QStringLiteral("DDD:"), QStringLiteral("txtddd"), 5, 0},
        {QStringLiteral("Fone:"), QStringLiteral("txtfone"), 5, 1},
        {QStringLiteral("Celular:"), QStringLiteral("txtcelular"), 5, 2},
        {QStringLiteral("E-mail:"), QStringLiteral("txtemail"), 6, 0, 4},
    };
}

}  // namespace

// The logic object is built here and given to RegisterWindow as a unique_ptr, which then owns it.
CongregacoesWindow::CongregacoesWindow(ProgramSession& session, QWidget* parent)
    : RegisterWindow(std::make_unique<UsrCongregacoes>(session.context()), congregationFields(),
                     session, parent) {}

}  // namespace velorina
