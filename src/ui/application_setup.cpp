#include "ui/application_setup.h"

#include "app/about.h"
#include "data/brazilian_format.h"
#include "data/prompt.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace velorina {

void setUpBrazilianPortuguese(QApplication& application) {
    QLocale::setDefault(brazilianLocale());
    auto* translator = new QTranslator(&application);
    if (translator->load(brazilianLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

QIcon programIcon() {
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("velorina-*.png")});
    while (sizes.hasNext()) {
        icon.addFile(sizes.next());
    }
    return icon;
}

void setUpProgramIdentity(QApplication& application) {
    QApplication::setApplicationName(programTitle());
    QApplication::setApplicationVersion(programVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("velorina"));
    application.setWindowIcon(programIcon());
}

}  // namespace velorina
