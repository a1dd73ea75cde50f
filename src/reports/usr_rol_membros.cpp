/*
 * Shows the member roll as a list with totals per place, filtered to active, inactive or all
 * members, and prints or exports it. Every action reads the roll again through loadRoll, which
 * refills members_, the list rows and the totals label. Printing and exporting therefore work on
 * current data under the current filter. The schema is upgraded on load, before the first read.
 */
#include "reports/usr_rol_membros.h"

#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "reports/csv_export.h"
#include "reports/export_file_choice.h"
#include "reports/report_counts.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/staging_table.h"

#include <numeric>

namespace velorina {
namespace {

const QString kEmptyRoll = QStringLiteral("Não há membros nesta lista.");

}  // namespace

UsrRolMembros::UsrRolMembros(ProgramContext& context, ReportViewer& viewer)
    : Screen(QStringLiteral("UsrRolMembros"), context), viewer_(viewer) {
    // The code column comes first, then the CSV captions, matching the rows that loadRoll builds.
    form_[kList].headers = QStringList{QStringLiteral("Código")} + rollCsvHeaders();
}

RollFilter UsrRolMembros::filter() const {
    // Reads through has and at, so a missing control counts as unchecked. Inactive wins over kAll,
    // and with neither checked the filter is Active.
    const auto checked = [this](const QString& option) {
        return form_.has(option) && form_.at(option).checked;
    };
    if (checked(kInactive)) {
        return RollFilter::Inactive;
    }
    return checked(kAll) ? RollFilter::All : RollFilter::Active;
}

void UsrRolMembros::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        SchemaUpgrade(context_.store).AtualizaRol();
        form_[kActive].checked = true;
        loadRoll();
    });
}

void UsrRolMembros::optionClicked(const QString& option) {
    trap(option + QStringLiteral("_Click"), [this, &option] {
        // Only the clicked option ends checked. A name outside the three unchecks them all, which
        // filter() reads as Active.
        for (const QString& each : {kActive, kInactive, kAll}) {
            form_[each].checked = each == option;
        }
        loadRoll();
    });
}

void UsrRolMembros::loadRoll() {
    members_ = readRoll(context_.store, filter());
    std::vector<QStringList> rows;
    rows.reserve(members_.size());
    const std::vector<QStringList> cells = rollCsvRows(members_);
    // cells[i] is paired with members_[i] and prefixed with that member's code.
    for (size_t i = 0; i < members_.size(); ++i) {
        rows.push_back(QStringList{QString::number(members_[i].code)} + cells[i]);
    }
    form_[kList].setRows(std::move(rows));
    QStringList places;
    int all = 0;
    // An empty congregation is shown as (SEM CONGREGAÇÃO). With two places of 3 and 2 members, all
    // is 5, and the label shows the church total followed by both places in parentheses, separated
    // by "; ". An empty roll gives only the total.
    for (const RollTotal& total : rollTotals(members_)) {
        places << (total.congregation.isEmpty() ? QStringLiteral("(SEM CONGREGAÇÃO)")
                                                : total.congregation) +
                      QStringLiteral(": ") + formatCount(total.members);
        all += total.members;
    }
    QString text = QStringLiteral("Total da igreja: ") + formatCount(all);
    if (!places.isEmpty()) {
        text += QStringLiteral(" (") + places.join(QStringLiteral("; ")) + u')';
    }
    form_.setText(kTotals, text);
}

void UsrRolMembros::cmdImprimirRol_Click() {
    trap(QStringLiteral("cmdImprimirRol_Click"), [this] {
        // The printout always shows the roll as it stands now.
        loadRoll();
        if (members_.empty()) {
            context_.prompt.tell(kEmptyRoll, MessageIcon::Information);
            return;
        }
        const ReportDesigner& designer = designerDRRol();
        // The rows are written to the designer's staging table and read back from it, so the
        // viewer shows exactly what was staged.
        replaceStagingRows(context_.store, designer.table, designer.fields(),
                           rollReportRows(readChurchHeader(context_.store), filter(), members_));
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

void UsrRolMembros::cmdExportarRol_Click() {
    trap(QStringLiteral("cmdExportarRol_Click"), [this] {
        loadRoll();
        if (members_.empty()) {
            context_.prompt.tell(kEmptyRoll, MessageIcon::Information);
            return;
        }
        const QString path =
            chooseExportPath(context_, QStringLiteral("Exportar CSV"), rollFileName(filter()),
                             QStringLiteral("csv"), QStringLiteral("Planilha CSV"));
        // An empty path ends the export with nothing written and no message.
        if (path.isEmpty()) {
            return;
        }
        const QStringList headers = rollCsvHeaders();
        // Every column is exported in order: with five captions, columns is {0, 1, 2, 3, 4}.
        std::vector<int> columns(static_cast<size_t>(headers.size()));
        std::iota(columns.begin(), columns.end(), 0);
        QString reason;
        const bool written = writeCsv(path, headers, rollCsvRows(members_), columns, &reason);
        tellExportOutcome(context_, path, written, reason, QStringLiteral("Lista exportada para "));
    });
}

void UsrRolMembros::cmdFecharRol_Click() {
    context_.navigator.closeScreen(name());
}

}  // namespace velorina
