// The program speaks Portuguese in Qt's own dialogs too, whatever the machine's locale, and
// names itself as its menu entry does, with its own icon.
#include "ui/application_setup.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace velorina {
namespace {

QString withoutMnemonic(QString text) {
    return text.remove(u'&');
}

TEST(ApplicationSetup, QtButtonsReadInPortuguese) {
    int argc = 1;
    char name[] = "velorina-test";
    char* argv[] = {name, nullptr};
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication application(argc, argv);
    setUpBrazilianPortuguese(application);

    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Yes)->text()), u"Sim");
    EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::No)->text()), u"Não");
    EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Ok)->text()), u"OK");
    EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Cancel)->text()), u"Cancelar");
    EXPECT_EQ(QLocale().toString(1235), u"1.235");
}

TEST(ApplicationSetup, TheProgramNamesItselfAsItsMenuEntryAndCarriesItsIcon) {
    int argc = 1;
    char name[] = "velorina-test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    setUpProgramIdentity(application);

    EXPECT_EQ(QCoreApplication::applicationName(), u"Velorina");
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(VELORINA_EXPECTED_VERSION));
    EXPECT_TRUE(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).endsWith(u"/Velorina"));

    // The menu entry the package installs is the one the windows say they belong to, and
    // names the icon the program carries.
    const QSettings entry(QStringLiteral(VELORINA_SOURCE_DIR "/desktop/velorina.desktop"),
                          QSettings::IniFormat);
    EXPECT_EQ(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), u"velorina.desktop");
    EXPECT_EQ(entry.value(QStringLiteral("Desktop Entry/Icon")).toString(),
              QGuiApplication::desktopFileName());
    EXPECT_EQ(entry.value(QStringLiteral("Desktop Entry/Name")).toString(),
              QCoreApplication::applicationName());

    // Every window's title bar gets the icon, sharp from the smallest size to the largest.
    const QWidget window;
    ASSERT_FALSE(window.windowIcon().isNull());
    const QList<QSize> sizes = window.windowIcon().availableSizes();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
}

}  // namespace
}  // namespace velorina
