/*
 * Shows the program's Markdown manual in a dialog and opens it on F1. HelpWindow loads pages into
 * a QTextBrowser from the manual's resource folder, with buttons that go to the index, go back
 * through the browser's history, or close. Whenever a new page loads or the browser's viewport is
 * resized, fitPictures narrows each picture to the reading column. HelpKey filters key presses: an
 * unmodified F1 opens a HelpWindow over the pressed widget's top-level window, at the page
 * manualPageFor gives for that window's objectName.
 */
#include "ui/help_window.h"

#include "app/manual_pages.h"
#include "data/prompt.h"
#include "ui/window_kit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace velorina {
namespace {

// Joins the qrc scheme, the manual's resource folder and the page's file name into one URL.
QUrl pageUrl(const QString& page) {
    return QUrl(QStringLiteral("qrc") + manualResourceFolder() + QLatin1Char('/') + page);
}

}  // namespace

HelpWindow::HelpWindow(const QString& page, QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Ajuda"));
    setWindowTitle(QStringLiteral("Ajuda — ") + programTitle());
    // The dialog deletes itself when closed, so a pointer returned by openFor must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setObjectName(QStringLiteral("TextoAjuda"));
    browser_->setOpenExternalLinks(false);

    auto* start = namedButton(this, QStringLiteral("cmdInicioAjuda"), QStringLiteral("Início"));
    auto* back = namedButton(this, QStringLiteral("cmdVoltarAjuda"), QStringLiteral("Voltar"));
    auto* close = namedButton(this, QStringLiteral("cmdFecharAjuda"), QStringLiteral("Fechar"));
    connect(start, &QPushButton::clicked, this, [this] { showPage(manualIndexPage()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    // Voltar is enabled only while the browser has history to go back to, and starts disabled.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    back->setEnabled(false);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { fitPictures(); });
    // The viewport's resizes come through eventFilter, which refits the pictures to the new width.
    browser_->viewport()->installEventFilter(this);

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
    // Bounds the size by the parent's screen, or the primary screen when there is no parent, less
    // a 40 by 60 margin. For example, 1366 by 728 available gives 760 by 668.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    }
    resize(size);
    showPage(page);
}

void HelpWindow::showPage(const QString& page) {
    browser_->setSource(pageUrl(page), QTextDocument::MarkdownResource);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_->viewport() && event->type() == QEvent::Resize) {
        fitPictures();
    }
    return QDialog::eventFilter(watched, event);
}

void HelpWindow::fitPictures() {
    QTextDocument* document = browser_->document();
    // Room is kept for the scroll bar a long page brings, so that fitting the pictures does
    // not itself make the column narrower than they are.
    const QScrollBar* bar = browser_->verticalScrollBar();
    // A visible bar is already outside the viewport's width, so room is reserved only while it is
    // hidden. For example, a 700 wide viewport, a hidden bar of width 15 and a margin of 4 give
    // 700 - 15 - 8 - 4 = 673.
    const int scrollBar = bar->isVisible() ? 0 : bar->sizeHint().width();
    const qreal room =
        browser_->viewport()->width() - scrollBar - 2 * document->documentMargin() - 4;
    if (room <= 0) {
        return;
    }
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (!part.isValid() || !part.charFormat().isImageFormat()) {
                continue;
            }
            QTextImageFormat picture = part.charFormat().toImageFormat();
            const QVariant stored =
                document->resource(QTextDocument::ImageResource, QUrl(picture.name()));
            QImage image;
            // The resource may be stored as an image or as raw bytes; bytes are decoded.
            if (stored.canConvert<QImage>() && stored.typeId() != QMetaType::QByteArray) {
                image = stored.value<QImage>();
            } else {
                image = QImage::fromData(stored.toByteArray());
            }
            if (image.isNull()) {
                continue;
            }
            // Small pictures keep their own width and are never enlarged.
            const qreal width = std::min<qreal>(image.width(), room);
            // A picture already at this width is left alone, so repeated resizes do not rewrite
            // the document.
            if (qFuzzyCompare(picture.width(), width)) {
                continue;
            }
            picture.setWidth(width);
            // Keeps the aspect ratio. A 1200 by 800 picture fitted to 673 becomes 673 by about
            // 449.
            picture.setHeight(image.height() * width / image.width());
            QTextCursor cursor(document);
            cursor.setPosition(part.position());
            cursor.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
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
    // Only a bare F1 counts; Shift+F1 and other combinations pass through.
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) {
        return false;
    }
    QWidget* window = widget->window();
    // F1 inside the manual is swallowed rather than opening a second help window.
    if (qobject_cast<HelpWindow*>(window)) {
        return true;
    }
    openFor(window);
    return true;
}

}  // namespace velorina
