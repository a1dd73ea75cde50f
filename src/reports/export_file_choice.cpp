/*
 * Wraps the save dialog and the messages of a file export: chooseExportPath is called first to get
 * a path, the caller writes the file, and tellExportOutcome then reports the result.
 */
#include "reports/export_file_choice.h"

#include "app/program_context.h"
#include "data/data_store.h"
#include "data/export_folder.h"
#include "data/prompt.h"

namespace velorina {

QString chooseExportPath(ProgramContext& context, const QString& title, const QString& report,
                         const QString& extension, const QString& filterLabel) {
    FileDialogRequest request;
    request.title = title;
    request.startFolder = exportFolder(context.store.programFolder(), documentsFolder());
    request.suggestedName = suggestedFileName(report, context.today(), extension);
    request.filters = {{filterLabel, QStringLiteral("*.") + extension}};
    QString path = context.prompt.saveFile(request);
    // An empty path (the dialog cancelled) is returned as is; otherwise the extension is added
    // unless it is already there in any case, so "lista" becomes "lista.csv" while "LISTA.CSV"
    // stays.
    if (!path.isEmpty() && !path.endsWith(u'.' + extension, Qt::CaseInsensitive)) {
        path += u'.' + extension;
    }
    return path;
}

void tellExportOutcome(ProgramContext& context, const QString& path, bool written,
                       const QString& reason, const QString& savedText) {
    if (!written) {
        context.prompt.tell(QStringLiteral("Não foi possível salvar o arquivo ") + path +
                                QStringLiteral(": ") + reason,
                            MessageIcon::Exclamation);
        return;
    }
    // The folder is remembered only after a successful write, so a failed export leaves the next
    // dialog's start folder unchanged.
    rememberExportFolder(context.store.programFolder(), path);
    context.prompt.tell(savedText + path, MessageIcon::Information);
}

}  // namespace velorina
