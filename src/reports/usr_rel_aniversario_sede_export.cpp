// The report console's spreadsheet export: the preview list on show, each column under a
// header naming what it holds, offered under the report's name and the day's date.
#include "reports/usr_rel_aniversario_sede.h"

#include "app/program_context.h"
#include "data/data_store.h"
#include "data/export_folder.h"
#include "data/prompt.h"
#include "reports/csv_export.h"

#include <algorithm>
#include <numeric>

namespace velorina {

// Checks the lists in a fixed order and describes the first one on show; each column pairs a
// sub-item position with its header, and the vector's order is the order the file's columns take.
// When nothing is on show, it returns an empty list name, which the caller reads as nothing to
// export.
UsrRelAniversarioSede::ListExport UsrRelAniversarioSede::shownListExport() const {
    const QString member = QStringLiteral("NOME DO MEMBRO");
    const QString congregation = QStringLiteral("ONDE CONGREGA");
    // A control counts only when the form has it and it is visible, so a list that is missing from
    // the form is passed over rather than looked up.
    const auto shown = [this](const QString& control) {
        return form_.has(control) && form_.at(control).visible;
    };
    if (shown(kLstAniversario)) {
        // The one anniversary list holds birthdays or weddings, so the layout its last loader
        // recorded picks the columns. Birthday and any other layout fall to the default, which
        // reads sub-item 3 as the month number, while BirthdayWithPhone reads the same sub-item as
        // the phone.
        switch (anniversaryLayout_) {
            case Layout::Wedding:
                return {kLstAniversario,
                        QStringLiteral("casamentos"),
                        {{1, member},
                         {9, QStringLiteral("CÔNJUGE")},
                         {2, QStringLiteral("CELULAR")},
                         {4, congregation},
                         {10, QStringLiteral("DIA DO CASAMENTO")},
                         {11, QStringLiteral("MÊS DO CASAMENTO")}}};
            case Layout::BirthdayWithPhone:
                return {kLstAniversario,
                        QStringLiteral("aniversariantes"),
                        {{1, member},
                         {2, QStringLiteral("CELULAR")},
                         {3, QStringLiteral("TELEFONE")},
                         {4, congregation},
                         {5, QStringLiteral("DIA")},
                         {6, QStringLiteral("MÊS")}}};
            default:
                return {kLstAniversario,
                        QStringLiteral("aniversariantes"),
                        {{1, member},
                         {2, QStringLiteral("CELULAR")},
                         {4, congregation},
                         {5, QStringLiteral("DIA")},
                         {6, QStringLiteral("MÊS")},
                         {3, QStringLiteral("Nº DO MÊS")}}};
        }
    }
    if (shown(kLstMembros)) {
        return {kLstMembros,
                QStringLiteral("membros"),
                {{1, member},
                 {2, QStringLiteral("ONDE MORA")},
                 {3, congregation},
                 {4, QStringLiteral("CELULAR")},
                 {5, QStringLiteral("PROFESSO")},
                 {8, QStringLiteral("SEXO")}}};
    }
    // The attendance export follows the visibility of Frame2, yet it takes its rows from
    // LstPresença.
    if (shown(QStringLiteral("Frame2"))) {
        return {kLstPresenca,
                QStringLiteral("lista-de-presenca"),
                {{1, member},
                 {2, QStringLiteral("ONDE MORA")},
                 {3, congregation},
                 {4, QStringLiteral("PROFESSO")}}};
    }
    if (shown(kLstDizimistas)) {
        return {kLstDizimistas, QStringLiteral("dizimistas"), {{1, member}, {2, congregation}}};
    }
    if (shown(kLstOficiais)) {
        return {kLstOficiais,
                QStringLiteral("oficiais"),
                {{1, QStringLiteral("NOME DO OFICIAL")},
                 {2, QStringLiteral("CARGO")},
                 {3, congregation},
                 {4, QStringLiteral("MANDATO ATÉ")}}};
    }
    // Former and current pastors share the same columns; only the offered file name changes.
    if (shown(kLstPastores)) {
        return {kLstPastores,
                formerPastors_ ? QStringLiteral("ex-pastores") : QStringLiteral("pastores"),
                {{1, QStringLiteral("NOME DO PASTOR")},
                 {2, QStringLiteral("CAMPO")},
                 {3, QStringLiteral("TITULARIDADE")},
                 {4, QStringLiteral("PRIMEIRO ANO")},
                 {5, QStringLiteral("ÚLTIMO ANO")}}};
    }
    if (shown(kLstMembrosTransf)) {
        return {kLstMembrosTransf,
                inactiveListFileName(InactiveList::Transferred),
                {{1, member},
                 {2, QStringLiteral("DATA DA TRANSFERÊNCIA")},
                 {3, QStringLiteral("ATA DA TRANSFERÊNCIA")},
                 {4, QStringLiteral("DESTINO")}}};
    }
    // Discipline records get their own date and minute headers. Every other kind staged in this
    // list is given the exclusion headers, and its file name comes from leftRoll_.
    if (shown(kLstMembrosExcluidos)) {
        if (leftRoll_ == InactiveList::Discipline) {
            return {kLstMembrosExcluidos,
                    inactiveListFileName(leftRoll_),
                    {{1, member},
                     {2, QStringLiteral("DATA DA DISCIPLINA")},
                     {3, QStringLiteral("ATA DA DISCIPLINA")}}};
        }
        return {kLstMembrosExcluidos,
                inactiveListFileName(leftRoll_),
                {{1, member},
                 {2, QStringLiteral("DATA DA EXCLUSÃO")},
                 {3, QStringLiteral("ATA DA EXCLUSÃO")}}};
    }
    if (shown(kLstMembrosRol)) {
        return {kLstMembrosRol,
                inactiveListFileName(InactiveList::SeparateRoll),
                {{1, member},
                 {2, QStringLiteral("DATA DO ROL SEPARADO")},
                 {3, QStringLiteral("ATA DO ROL SEPARADO")}}};
    }
    return {};
}

void UsrRelAniversarioSede::cmdExportarCsv_Click() {
    const ListExport shown = shownListExport();
    // The short-circuit keeps form_ from being indexed with an empty list name.
    if (shown.list.isEmpty() || form_[shown.list].rows.empty()) {
        context_.prompt.tell(QStringLiteral("Não há lista para exportar. Escolha um relatório."),
                             MessageIcon::Information);
        return;
    }
    const std::vector<QStringList>& rows = form_[shown.list].rows;
    // A column no row reaches (the sex, which only the filtered member list reads) stays out.
    qsizetype width = 0;
    // Example: if the longest row has 8 cells, width is 8, so position 8 fails the test 8 < 8 and
    // is dropped.
    for (const QStringList& row : rows) {
        width = std::max(width, row.size());
    }
    QStringList headers;
    std::vector<int> columns;
    for (const ExportColumn& column : shown.columns) {
        if (column.position < width) {
            headers << column.header;
            columns.push_back(column.position);
        }
    }
    // The picked cells come out already in export order, with one entry for each kept header.
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList picked;
        for (const int position : columns) {
            // QStringList::value yields an empty string for a position past a shorter row's end,
            // so a short row still fills every column.
            picked << row.value(position);
        }
        cells.push_back(std::move(picked));
    }
    // The cells already hold only the picked columns, so writeCsv gets the identity selection; six
    // columns give {0, 1, 2, 3, 4, 5}.
    std::vector<int> all(columns.size());
    std::iota(all.begin(), all.end(), 0);

    const QString dataFolder = context_.store.programFolder();
    FileDialogRequest request;
    request.title = QStringLiteral("Exportar CSV");
    // The starting folder comes from exportFolder, given the program's data folder and the
    // documents folder.
    request.startFolder = exportFolder(dataFolder, documentsFolder());
    // The suggested name joins the report's file name with today's date and the csv extension.
    request.suggestedName =
        suggestedFileName(shown.fileName, context_.today(), QStringLiteral("csv"));
    request.filters = {{QStringLiteral("Planilha CSV"), QStringLiteral("*.csv")}};
    QString path = context_.prompt.saveFile(request);
    // An empty path from the save dialog ends the export with no message.
    if (path.isEmpty()) {
        return;
    }
    // The comparison ignores case, so a name such as "lista.CSV" is kept as it is rather than
    // getting a second extension.
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".csv");
    }
    QString reason;
    // On failure, the reason writeCsv reports is shown, and the folder is not remembered.
    if (!writeCsv(path, headers, cells, all, &reason)) {
        context_.prompt.tell(QStringLiteral("Não foi possível salvar o arquivo ") + path +
                                 QStringLiteral(": ") + reason,
                             MessageIcon::Exclamation);
        return;
    }
    // The folder is remembered only after a successful write, so a failed save leaves the next
    // starting folder unchanged.
    rememberExportFolder(dataFolder, path);
    context_.prompt.tell(QStringLiteral("Lista exportada para ") + path, MessageIcon::Information);
}

}  // namespace velorina
