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

#include <gtest/gtest.h>

namespace velorina {
namespace {

class ManualTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "velorina-test";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }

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
    windows << QStringLiteral("UsrLogin") << QStringLiteral("UsrPrincipal")
            << QStringLiteral("DRNiver") << QStringLiteral("DRDados");
    for (const QString& window : windows) {
        const QString page = manualPageFor(window);
        EXPECT_NE(page, manualIndexPage()) << window.toStdString();
        EXPECT_FALSE(pageText(page).isEmpty())
            << window.toStdString() << " -> " << page.toStdString();
    }
    EXPECT_EQ(manualPageFor(QStringLiteral("QualquerOutra")), manualIndexPage());
}

TEST_F(ManualTest, EveryPictureAndLinkOfEveryPageExists) {
    static const QRegularExpression target(QStringLiteral("\\]\\(([^)#]+)\\)"));
    for (const QString& page : manualPages()) {
        const QString text = pageText(page);
        ASSERT_FALSE(text.isEmpty()) << page.toStdString();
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
    QApplication::instance()->installEventFilter(&key);
    QDialog window;
    window.setObjectName(QStringLiteral("UsrCadMembros"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::keyClick(&window, Qt::Key_F1);
    auto* help = window.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentPage(), QStringLiteral("membros.md"));
    EXPECT_TRUE(help->windowTitle().startsWith(u"Ajuda"));
    // F1 inside the manual opens no second one.
    QTest::keyClick(help, Qt::Key_F1);
    EXPECT_EQ(window.findChildren<HelpWindow*>().size(), 1);
    help->close();
}

}  // namespace
}  // namespace velorina
