/*
 * Builds the main menu window. A grid takes one button for each entry of
 * UsrPrincipal::menuButtons(), and each click is sent to UsrPrincipal::buttonClick with that
 * entry's control name. A status bar shows the title, today's date, a help button and an about
 * button. Alt+F4 closes the window, while Escape is ignored. load() runs the logic's Form_Load
 * through the binder once the window exists.
 */
#include "ui/main_menu_window.h"

#include "app/about.h"
#include "app/usr_principal.h"
#include "data/brazilian_format.h"
#include "ui/form_binder.h"
#include "ui/help_window.h"
#include "ui/program_session.h"
#include "ui/window_kit.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace velorina {

MainMenuWindow::MainMenuWindow(ProgramSession& session)
    : ScreenWindow(std::make_unique<UsrPrincipal>(session.context()), session, nullptr) {
    setWindowTitle(programTitle());
    // The menu gets minimise and maximise buttons, and the button panel below is the part that
    // grows with the window.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    auto* title = programHeading(this, programTitle());

    auto* church = namedLabel(this, QStringLiteral("TextIgreja"));
    church->setAlignment(Qt::AlignCenter);

    auto* panel = namedFrame(this, QStringLiteral("FramePrincipal"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(10);
    int position = 0;
    for (const UsrPrincipal::MenuButton& entry : UsrPrincipal::menuButtons()) {
        QPushButton* button = namedButton(panel, entry.control, entry.caption, entry.tooltip);
        button->setMinimumSize(190, 48);
        // Three buttons to a row. The fifth entry, at position 4, lands in row 1, column 1.
        grid->addWidget(button, position / 3, position % 3);
        binder().onClicked(entry.control, entry.control + QStringLiteral("_Click"),
                           [this, control = entry.control] { logic().buttonClick(control); });
        ++position;
    }

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(programTitle(), status), 1);
    // The date comes from the session's own today(), not from the system clock, and is set once,
    // when the window is built.
    status->addPermanentWidget(new QLabel(formatShortDate(session.context().today()), status));
    auto* help = namedButton(status, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    // Help is connected straight to the window, not through the binder, so it has no handler name.
    connect(help, &QPushButton::clicked, this, [this] { HelpKey::openFor(this); });
    status->addPermanentWidget(help);
    auto* about = namedButton(status, QStringLiteral("cmdSobre"), aboutTitle());
    status->addPermanentWidget(about);
    // The about box goes through the session's prompt as an information message with only an OK
    // button.
    binder().onClicked(QStringLiteral("cmdSobre"), QStringLiteral("cmdSobre_Click"), [&session] {
        session.prompt().message(aboutText(), aboutTitle(), MessageIcon::Information,
                                 MessageButtons::Ok);
    });

    // Alt+F4 closes the menu as its close box does, also where the window manager leaves
    // the key to the program.
    auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    // close() sends the window a close event, the same as a click on its close box.
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(church);
    layout->addWidget(panel, 1);
    layout->addWidget(status);
}

// The cast holds because the constructor handed ScreenWindow a UsrPrincipal.
UsrPrincipal& MainMenuWindow::logic() {
    return static_cast<UsrPrincipal&>(screen());
}

void MainMenuWindow::load() {
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

// Only Escape is swallowed. Every other key goes on to ScreenWindow's handling.
void MainMenuWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();  // the menu is left only through "Sair", its close box or Alt+F4
        return;
    }
    ScreenWindow::keyPressEvent(event);
}

}  // namespace velorina
