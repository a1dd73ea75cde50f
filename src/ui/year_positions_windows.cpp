/*
 * Lays out the fields of two register screens, the council's positions per year and the deacons'
 * board positions per year, and builds each window by handing RegisterWindow a new register object
 * made from the session's context together with its field list. Both lists start from yearRow(),
 * which puts the Ano combo (the only field with event set) and the Ver button on row 0. The
 * position() helper adds each position as a combo spanning two cells. The two screens differ only
 * in which positions they hold and in where the Ata combo sits.
 */
#include "ui/year_positions_windows.h"

#include "registers/usr_cargos_conselho.h"
#include "registers/usr_junta.h"
#include "ui/program_session.h"

namespace velorina {
namespace {

using W = RegisterWidget;

// The year with its Ver button, on the first row of both screens.
std::vector<RegisterField> yearRow() {
    return {
        {.caption = QStringLiteral("Ano:"),
         .name = QStringLiteral("CBAno"),
         .row = 0,
         .pair = 0,
         .widget = W::Combo,
         .event = true},
        {.caption = QStringLiteral("Ver"),
         .name = QStringLiteral("Ver"),
         .row = 0,
         .pair = 1,
         .widget = W::Button},
    };
}

// The caption and name are read as UTF-8, so accented captions such as "Secretário:" keep their
// accents. With a span of 2, a combo at pair 0 covers pairs 0 and 1, which is why the second combo
// on a row sits at pair 2.
RegisterField position(const char* caption, const char* name, int row, int pair) {
    return {.caption = QString::fromUtf8(caption),
            .name = QString::fromUtf8(name),
            .row = row,
            .pair = pair,
            .span = 2,
            .widget = W::Combo};
}

// Four positions fill rows 1 and 2, two per row, so the Ata combo, which has no span, goes alone
// on row 3.
std::vector<RegisterField> councilFields() {
    std::vector<RegisterField> fields = yearRow();
    fields.push_back(position("Presidente:", "CBPresidente", 1, 0));
    fields.push_back(position("Vice-Presidente:", "CBVice", 1, 2));
    fields.push_back(position("Secretário:", "CBSecretario", 2, 0));
    fields.push_back(position("Tesoureiro:", "CBTesoureiro", 2, 2));
    fields.push_back({.caption = QStringLiteral("Ata:"),
                      .name = QStringLiteral("txtata"),
                      .row = 3,
                      .pair = 0,
                      .widget = RegisterWidget::Combo});
    return fields;
}

// With only three positions, the Ata combo takes row 2 pair 2, the cell a fourth position would
// fill.
std::vector<RegisterField> boardFields() {
    std::vector<RegisterField> fields = yearRow();
    fields.push_back(position("Presidente:", "CBPresidente", 1, 0));
    fields.push_back(position("Secretário:", "CBSecretario", 1, 2));
    fields.push_back(position("Tesoureiro:", "CBTesoureiro", 2, 0));
    fields.push_back({.caption = QStringLiteral("Ata:"),
                      .name = QStringLiteral("txtata"),
                      .row = 2,
                      .pair = 2,
                      .widget = RegisterWidget::Combo});
    return fields;
}

}  // namespace

CargosConselhoWindow::CargosConselhoWindow(ProgramSession& session, QWidget* parent)
    : RegisterWindow(std::make_unique<UsrCargosConselho>(session.context()), councilFields(),
                     session, parent) {}

JuntaWindow::JuntaWindow(ProgramSession& session, QWidget* parent)
    : RegisterWindow(std::make_unique<UsrJunta>(session.context()), boardFields(), session,
                     parent) {}

}  // namespace velorina
