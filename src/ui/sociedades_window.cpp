/*
 * Builds the societies register window from a table of field descriptions, each placed on a grid
 * of rows and caption-and-control pairs, and hands that table to RegisterWindow together with a
 * UsrSociedades logic object. The public constructor creates a PreviewReportViewer from the
 * session's prompt, store and today's date, then passes it to a private constructor. That
 * constructor lends the viewer to the logic by reference and afterwards keeps ownership of it in
 * viewer_, so the viewer lives as long as the window.
 */
#include "ui/sociedades_window.h"

#include "societies/usr_sociedades.h"
#include "ui/program_session.h"
#include "ui/report_preview_dialog.h"

namespace velorina {
namespace {

// Each entry puts a caption and its control at a row and a pair slot, and span widens the control
// over further slots. The society and year combos carry event = true. An entry with no widget,
// such as the number of departments, takes the member's default widget.
std::vector<RegisterField> societyFields() {
    using W = RegisterWidget;
    using S = UsrSociedades;
    return {
        {.caption = QStringLiteral("Sociedade:"),
         .name = S::kSociety,
         .row = 0,
         .pair = 0,
         .widget = W::Combo,
         .event = true},
        {.caption = QStringLiteral("Membro:"),
         .name = S::kMember,
         .row = 0,
         .pair = 1,
         .span = 3,
         .widget = W::Combo},
        {.caption = QStringLiteral("Diretoria de:"),
         .name = S::kYear,
         .row = 1,
         .pair = 0,
         .widget = W::Combo,
         .event = true},
        {.caption = QStringLiteral("Nº de departamentos:"),
         .name = S::kDepartments,
         .row = 1,
         .pair = 1},
        {.caption = QStringLiteral("Gravar diretoria"),
         .name = S::kSaveBoard,
         .row = 1,
         .pair = 2,
         .widget = W::Button},
        {.caption = QStringLiteral("Imprimir lista"),
         .name = S::kPrint,
         .row = 1,
         .pair = 3,
         .widget = W::Button},
        {.caption = QStringLiteral("Presidente:"),
         .name = S::kPresident,
         .row = 2,
         .pair = 0,
         .span = 2,
         .widget = W::Combo},
        {.caption = QStringLiteral("Vice-presidente:"),
         .name = S::kVice,
         .row = 2,
         .pair = 2,
         .span = 2,
         .widget = W::Combo},
        {.caption = QStringLiteral("Secretário(a):"),
         .name = S::kSecretary,
         .row = 3,
         .pair = 0,
         .span = 2,
         .widget = W::Combo},
        {.caption = QStringLiteral("Tesoureiro(a):"),
         .name = S::kTreasurer,
         .row = 3,
         .pair = 2,
         .span = 2,
         .widget = W::Combo},
    };
}

}  // namespace

SociedadesWindow::SociedadesWindow(ProgramSession& session, QWidget* parent)
    : SociedadesWindow(session, parent,
                       std::make_unique<PreviewReportViewer>(session.prompt(), session.store(),
                                                             session.context().today)) {}

// The viewer arrives as a parameter so it already exists while the base is built: UsrSociedades
// receives *viewer in the base initializer, and viewer_ is initialized only after the base.
SociedadesWindow::SociedadesWindow(ProgramSession& session, QWidget* parent,
                                   std::unique_ptr<PreviewReportViewer> viewer)
    : RegisterWindow(std::make_unique<UsrSociedades>(session.context(), *viewer), societyFields(),
                     session, parent),
      viewer_(std::move(viewer)) {
    // The viewer is given this window as its parent only now, because the window did not exist yet
    // when the viewer was created.
    viewer_->setParentWindow(this);
}

// Defined here, where PreviewReportViewer is a complete type, so that the unique_ptr member can
// delete it.
SociedadesWindow::~SociedadesWindow() = default;

}  // namespace velorina
