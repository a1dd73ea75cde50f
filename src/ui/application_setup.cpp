#include "ui/application_setup.h"

#include "app/about.h"
#include "data/brazilian_format.h"
#include "data/prompt.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

namespace velorina {
namespace {

// Sees every key before the control it goes to: Enter on a focused push button clicks it.
// The windows' buttons are not auto-default (Enter in a field must not press the first
// button of the window), so Qt alone would ignore Enter on them.
class EnterPressesFocusedButton : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            modifiers != Qt::NoModifier) {
            return false;
        }
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || !button->hasFocus() || !button->isEnabled() ||
            !button->isVisible()) {
            return false;
        }
        if (!key->isAutoRepeat()) {
            button->click();
        }
        return true;
    }
};

}  // namespace

void setUpKeyboard(QApplication& application) {
    application.installEventFilter(new EnterPressesFocusedButton(&application));
}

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
