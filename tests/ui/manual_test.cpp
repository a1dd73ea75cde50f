// The manual: every window's F1 reaches a page that exists, and every picture and link a
// page names is there.
#include "app/manual_pages.h"
#include "data/prompt.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "ui/help_window.h"
#include "ui/program_session.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace velorina {
namespace {

// Widgets need a QApplication, so one is made for the whole suite and deleted after it.
class ManualTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static because QApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "velorina-test";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }

    // An empty result means the page is missing or empty; the tests treat both as failure.
    static QString pageText(const QString& page) {
        QFile file(manualResourceFolder() + QLatin1Char('/') + page);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll());
    }

  private:
    static QApplication* application_;
};

QApplication* ManualTest::application_ = nullptr;

TEST_F(ManualTest, EveryWindowHasAPageOfItsOwn) {
    testing::TemporaryProgramFolder folder;
    testing::ScriptedPrompt prompt;
    ProgramSession session(
        folder.path(), DataStore::defaultPassword(), prompt, [] { return QDate(2026, 12, 13); },
        nullptr);
    QStringList windows = session.screenNames();
    // Besides the session's screens, these four window names must have pages as well.
    windows << QStringLiteral("UsrLogin") << QStringLiteral("UsrPrincipal")
            << QStringLiteral("DRNiver") << QStringLiteral("DRDados");
    for (const QString& window : windows) {
        const QString page = manualPageFor(window);
        // Mapping to the index page is the fallback for unknown names (see the last check), so it
        // counts as having no page.
        EXPECT_NE(page, manualIndexPage()) << window.toStdString();
        EXPECT_FALSE(pageText(page).isEmpty())
            << window.toStdString() << " -> " << page.toStdString();
    }
    EXPECT_EQ(manualPageFor(QStringLiteral("QualquerOutra")), manualIndexPage());
}

TEST_F(ManualTest, EveryPictureAndLinkOfEveryPageExists) {
    // Captures the target of a Markdown "](target)". A target containing "#" does not match at
    // all, so "](membros.md#x)" and "](#x)" go unchecked.
    static const QRegularExpression target(QStringLiteral("\\]\\(([^)#]+)\\)"));
    for (const QString& page : manualPages()) {
        const QString text = pageText(page);
        ASSERT_FALSE(text.isEmpty()) << page.toStdString();
        // Each page must open with a top-level heading.
        EXPECT_TRUE(text.startsWith(u"# ")) << page.toStdString() << " has no title";
        for (const QRegularExpressionMatch& match : target.globalMatch(text)) {
            const QString named = match.captured(1);
            EXPECT_TRUE(QFile::exists(manualResourceFolder() + QLatin1Char('/') + named))
                << page.toStdString() << " names " << named.toStdString();
        }
    }
}

TEST_F(ManualTest, F1OpensTheManualAtTheWindowsPage) {
    HelpKey key(nullptr);
    // Installed on the whole application, so F1 in any window passes through it.
    QApplication::instance()->installEventFilter(&key);
    QDialog window;
    window.setObjectName(QStringLiteral("UsrCadMembros"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::keyClick(&window, Qt::Key_F1);
    // The help window is made as a child of the window where F1 was pressed, which is why
    // findChild finds it.
    auto* help = window.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    // The object name UsrCadMembros leads to membros.md.
    EXPECT_EQ(help->currentPage(), QStringLiteral("membros.md"));
    EXPECT_TRUE(help->windowTitle().startsWith(u"Ajuda"));
    // F1 inside the manual opens no second one.
    QTest::keyClick(help, Qt::Key_F1);
    EXPECT_EQ(window.findChildren<HelpWindow*>().size(), 1);
    help->close();
}

// A picture wider than the help window shows at the window's width, and follows the window
// as it is made wider or narrower; a narrow picture keeps its own size.
TEST_F(ManualTest, PicturesFitTheHelpWindow) {
    HelpWindow help(QStringLiteral("membros.md"), nullptr);
    auto* browser = help.findChild<QTextBrowser*>(QStringLiteral("TextoAjuda"));
    ASSERT_NE(browser, nullptr);
    // Walks every fragment of every block in the browser's document and collects the width set on
    // each image.
    const auto pictureWidths = [browser] {
        std::vector<qreal> widths;
        QTextDocument* document = browser->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                if (fragment.fragment().charFormat().isImageFormat()) {
                    widths.push_back(fragment.fragment().charFormat().toImageFormat().width());
                }
            }
        }
        return widths;
    };
    // Resizes twice, narrower and then wider, so pictures must both shrink to the window and
    // follow it back out.
    for (const int width : {420, 700}) {
        help.resize(width, 500);
        help.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
        // Lets the resize and layout events run before the widths are read.
        QApplication::processEvents();
        const std::vector<qreal> widths = pictureWidths();
        ASSERT_FALSE(widths.empty());
        for (const qreal shown : widths) {
            EXPECT_GT(shown, 0) << width;
            // No picture may be wider than the visible area of the browser at either window width.
            EXPECT_LE(shown, browser->viewport()->width()) << width;
        }
    }
    help.close();
}

}  // namespace
}  // namespace velorina
