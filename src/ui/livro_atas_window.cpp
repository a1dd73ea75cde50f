/*
 * Builds the minute-book screen. The minuteFields function lays out the screen's controls as
 * RegisterField entries, each placed by row and pair and widened by span. The constructor hands
 * these fields to RegisterWindow, together with a UsrLivroAtas procedure module built on a
 * PreviewReportViewer, which the window keeps alive.
 */
#include "ui/livro_atas_window.h"

#include "minutes/usr_livro_atas.h"
#include "ui/program_session.h"
#include "ui/report_preview_dialog.h"

namespace velorina {
namespace {

using W = RegisterWidget;

// Describes one control. It defaults to a one-column text field, and members not set here keep
// their defaults.
RegisterField field(const char16_t* caption, const char16_t* name, int row, int pair,
                    W widget = W::Text, int span = 1) {
    return {.caption = QString::fromUtf16(caption),
            .name = QString::fromUtf16(name),
            .row = row,
            .pair = pair,
            .span = span,
            .widget = widget};
}

RegisterField button(const char16_t* caption, const char16_t* name, int row, int pair) {
    return field(caption, name, row, pair, W::Button);
}

std::vector<RegisterField> minuteFields() {
    std::vector<RegisterField> fields{
        field(u"Órgão:", u"CbOrgao", 0, 0, W::Combo),
        field(u"Ata nº:", u"txtNumero", 0, 1),
        field(u"Data:", u"DtpData", 0, 2, W::Date),
        field(u"Tipo:", u"CbTipo", 0, 3, W::Combo),
        field(u"Local:", u"txtLocal", 1, 0, W::Text, 2),
        field(u"Presidente:", u"CbPresidente", 1, 2, W::Combo),
        field(u"Secretário:", u"CbSecretario", 1, 3, W::Combo),
        field(u"Presente:", u"CbPresente", 2, 0, W::Combo),
        button(u"Incluir presente", u"cmdIncluirPresente", 2, 1),
        button(u"Tirar presente", u"cmdTirarPresente", 2, 2),
        button(u"Todos presentes", u"cmdTodosPresentes", 2, 3),
        field(u"Presentes:", u"txtPresentes", 3, 0, W::Text, 4),
        field(u"Comungantes presentes:", u"txtPresentesAssembleia", 4, 0),
        field(u"No rol:", u"txtComungantesRol", 4, 1),
        field(u"Quórum:", u"txtQuorum", 4, 2, W::Text, 2),
        field(u"Texto:", u"txtTexto", 5, 0, W::Memo, 4),
        field(u"Situação:", u"LabelSituacao", 6, 0, W::Caption),
        {.caption = QStringLiteral("Rascunho"),
         .name = QStringLiteral("OptRascunho"),
         .row = 6,
         .pair = 0,
         .widget = W::Option,
         .choice = QStringLiteral("situacao")},
        {.caption = QStringLiteral("Aprovada"),
         .name = QStringLiteral("OptAprovada"),
         .row = 6,
         .pair = 1,
         .widget = W::Option,
         .choice = QStringLiteral("situacao")},
        field(u"Aprovada na ata nº:", u"txtAtaAprovacao", 6, 2),
        field(u"Corrige a ata nº:", u"txtAtaCorrigida", 6, 3),
        field(u"Citada por:", u"txtCitacoes", 7, 0, W::Memo, 4),
        field(u"Buscar ata nº:", u"txtBuscaNumero", 8, 0),
        field(u"De:", u"DtpBuscaDe", 8, 1, W::Date),
        field(u"Até:", u"DtpBuscaAte", 8, 2, W::Date),
        field(u"Palavra:", u"txtBuscaPalavra", 8, 3),
        field(u"Membro citado:", u"CbBuscaMembro", 9, 0, W::Combo, 2),
        button(u"Buscar", u"cmdBuscar", 9, 2),
        button(u"Todas do órgão", u"cmdTodas", 9, 3),
        field(u"Regra do quórum:", u"CbRegraQuorum", 10, 0, W::Combo),
        field(u"Valor:", u"txtValorQuorum", 10, 1),
        button(u"Gravar regra", u"cmdGravarQuorum", 10, 2),
        button(u"Imprimir ata", u"cmdImprimirAta", 11, 2),
        button(u"Imprimir livro", u"cmdImprimirLivro", 11, 3),
    };
    // Only the body and present-communicant controls get the event flag; every other field keeps
    // the default.
    for (RegisterField& each : fields) {
        if (each.name == u"CbOrgao" || each.name == u"txtPresentesAssembleia") {
            each.event = true;
        }
    }
    return fields;
}

}  // namespace

// The usual constructor builds the report viewer from the session's prompt, store and current
// date.
LivroAtasWindow::LivroAtasWindow(ProgramSession& session, QWidget* parent)
    : LivroAtasWindow(session, parent,
                      std::make_unique<PreviewReportViewer>(session.prompt(), session.store(),
                                                            session.context().today)) {}

// The module receives the viewer by reference while the base is being built. This is valid because
// viewer_ is initialised after the base, and moving the unique_ptr later keeps the same viewer
// object.
LivroAtasWindow::LivroAtasWindow(ProgramSession& session, QWidget* parent,
                                 std::unique_ptr<PreviewReportViewer> viewer)
    : RegisterWindow(std::make_unique<UsrLivroAtas>(session.context(), *viewer), minuteFields(),
                     session, parent),
      viewer_(std::move(viewer)) {
    // The viewer's parent is set only after construction, once this window exists as a widget.
    viewer_->setParentWindow(this);
}

LivroAtasWindow::~LivroAtasWindow() = default;

}  // namespace velorina
