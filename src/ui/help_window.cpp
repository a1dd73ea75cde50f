#include "ui/help_window.h"

#include "app/manual_pages.h"
#include "data/prompt.h"
#include "ui/window_kit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velorina {
namespace {

QUrl pageUrl(const QString& page) {
    return QUrl(QStringLiteral("qrc") + manualResourceFolder() + QLatin1Char('/') + page);
}

}  // namespace

HelpWindow::HelpWindow(const QString& page, QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Ajuda"));
    setWindowTitle(QStringLiteral("Ajuda — ") + programTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setObjectName(QStringLiteral("TextoAjuda"));
    browser_->setOpenExternalLinks(false);

    auto* start = namedButton(this, QStringLiteral("cmdInicioAjuda"), QStringLiteral("Início"));
    auto* back = namedButton(this, QStringLiteral("cmdVoltarAjuda"), QStringLiteral("Voltar"));
    auto* close = namedButton(this, QStringLiteral("cmdFecharAjuda"), QStringLiteral("Fechar"));
    connect(start, &QPushButton::clicked, this, [this] { showPage(manualIndexPage()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    back->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start);
    buttons->addWidget(back);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addLayout(buttons);

    // A reading column, never taller or wider than the screen it opens on.
    QSize size(760, 680);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    }
    resize(size);
    showPage(page);
}

void HelpWindow::showPage(const QString& page) {
    browser_->setSource(pageUrl(page), QTextDocument::MarkdownResource);
}

QString HelpWindow::currentPage() const {
    return browser_->source().fileName();
}

HelpKey::HelpKey(QObject* parent) : QObject(parent) {}

HelpWindow* HelpKey::openFor(QWidget* window) {
    auto* help = new HelpWindow(manualPageFor(window ? window->objectName() : QString()), window);
    help->open();
    return help;
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) {
        return false;
    }
    QWidget* window = widget->window();
    if (qobject_cast<HelpWindow*>(window)) {
        return true;
    }
    openFor(window);
    return true;
}

}  // namespace velorina
