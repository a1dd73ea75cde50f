/*
 * Describes the officers register as a table of fields and passes it, with a new UsrCadOficiais
 * screen, to RegisterWindow. Each entry gives a widget's caption, object name, row, position in
 * the row, span and kind, and may flag an event or name a choice group.
 */
#include "ui/oficiais_window.h"

#include "registers/usr_cad_oficiais.h"
#include "ui/program_session.h"
#include "ui/window_kit.h"

namespace velorina {
namespace {

// Fields fill four rows; pair orders them within a row and span widens one, e.g. CbMembro spans 3
// on row 0. Options sharing a choice value form one set: Presbítero with Diácono under cargo,
// Ativo with Inativo under ativo. Event is set on the member combo and the three dates only.
std::vector<RegisterField> officerFields() {
    using W = RegisterWidget;
    // Row 3 is split between txtcongrega at position 0 and the uncaptioned note LblDatasMantidas
    // at position 2, each spanning 2.
    return {
        {.caption = QStringLiteral("Membro:"),
         .name = QStringLiteral("CbMembro"),
         .row = 0,
         .pair = 0,
         .span = 3,
         .widget = W::Combo,
         .event = true},
        {.caption = QStringLiteral("Cargo:"),
         .name = QStringLiteral("LabelCargo"),
         .row = 1,
         .pair = 0,
         .widget = W::Caption},
        {.caption = QStringLiteral("Presbítero"),
         .name = QStringLiteral("OptPresbitero"),
         .row = 1,
         .pair = 0,
         .widget = W::Option,
         .choice = QStringLiteral("cargo")},
        {.caption = QStringLiteral("Diácono"),
         .name = QStringLiteral("OptDiacono"),
         .row = 1,
         .pair = 1,
         .widget = W::Option,
         .choice = QStringLiteral("cargo")},
        {.caption = QStringLiteral("Ativo"),
         .name = QStringLiteral("OptionAtivo"),
         .row = 1,
         .pair = 2,
         .widget = W::Option,
         .choice = QStringLiteral("ativo")},
        {.caption = QStringLiteral("Inativo"),
         .name = QStringLiteral("OptionInativo"),
         .row = 1,
         .pair = 3,
         .widget = W::Option,
         .choice = QStringLiteral("ativo")},
        {.caption = QStringLiteral("Data da Investidura e posse"),
         .name = QStringLiteral("DtpInvestidura"),
         .row = 2,
         .pair = 0,
         .widget = W::Date,
         .event = true},
        {.caption = QStringLiteral("Mandato:  Início"),
         .name = QStringLiteral("DtpInicio"),
         .row = 2,
         .pair = 1,
         .widget = W::Date,
         .event = true},
        {.caption = QStringLiteral("Final"),
         .name = QStringLiteral("Dtpfinal"),
         .row = 2,
         .pair = 2,
         .widget = W::Date,
         .event = true},
        {.caption = QStringLiteral("Ata:"),
         .name = QStringLiteral("txtata"),
         .row = 2,
         .pair = 3,
         .widget = RegisterWidget::Combo},
        {.caption = QStringLiteral("Congrega:"),
         .name = QStringLiteral("txtcongrega"),
         .row = 3,
         .pair = 0,
         .span = 2},
        {.caption = QString(),
         .name = QStringLiteral("LblDatasMantidas"),
         .row = 3,
         .pair = 2,
         .span = 2,
         .widget = W::Note},
    };
}

}  // namespace

// A fresh field table and logic object are built for each window.
OficiaisWindow::OficiaisWindow(ProgramSession& session, QWidget* parent)
    : RegisterWindow(std::make_unique<UsrCadOficiais>(session.context()), officerFields(), session,
                     parent) {}

}  // namespace velorina
