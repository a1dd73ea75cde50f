#pragma once

#include <QString>
#include <QStringList>

namespace velorina {

// The manual is one page per screen, in Markdown, built into the program under
// ":/manual/" and installed under /usr/share/doc/velorina/manual/.
QString manualResourceFolder();  // ":/manual"
QString manualIndexPage();       // "index.md"

// The page that explains the window with this name (a screen name such as
// "UsrCadMembros", or a report designer's name for a preview). Unknown windows get the
// index.
QString manualPageFor(const QString& windowName);

// Every page the manual has, the index first.
QStringList manualPages();

}  // namespace velorina
