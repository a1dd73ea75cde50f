#include "ui/application_setup.h"

#include "data/brazilian_format.h"

#include <QApplication>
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

}  // namespace velorina
