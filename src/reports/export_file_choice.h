#pragma once

#include <QString>

namespace velorina {

struct ProgramContext;

// Asks where to save an exported file: the save dialog opens in the export folder and
// offers the report's name with the day's date. Returns the chosen path, ending in the
// extension, or an empty text when the user cancels.
QString chooseExportPath(ProgramContext& context, const QString& title, const QString& report,
                         const QString& extension, const QString& filterLabel);

// After writing the file: remembers its folder for the next export and says where it went;
// or says why it could not be written.
void tellExportOutcome(ProgramContext& context, const QString& path, bool written,
                       const QString& reason, const QString& savedText);

}  // namespace velorina
