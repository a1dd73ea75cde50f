// The program speaks Portuguese in Qt's own dialogs too, whatever the machine's locale.
#include "ui/application_setup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

}  // namespace
}  // namespace velorina
