/*
 * Builds the "Carteirinhas de membro" window around a UsrCarteirinhas made from the session's
 * context and handed to ScreenWindow, which owns it. The constructor lays out three group boxes
 * (card check, public key with known churches, and printing), giving each control the object name
 * the screen uses. It then binds each button, and Return in the card text field, to the matching
 * screen method through the FormBinder, under a "_Click" event name. load runs Form_Load once the
 * window is built, and logic() casts the owned screen back to its type.
 */
#include "ui/carteirinhas_window.h"

#include "cards/usr_carteirinhas.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {

CarteirinhasWindow::CarteirinhasWindow(ProgramSession& session, QWidget* parent)
    : ScreenWindow(std::make_unique<UsrCarteirinhas>(session.context()), session, parent) {
    setWindowTitle(QStringLiteral("Carteirinhas de membro"));
    using Screen = UsrCarteirinhas;

    QGroupBox* check =
        namedGroup(this, QStringLiteral("FrameVerificar"), QStringLiteral("Verificar carteirinha"));
    auto* checkLayout = new QGridLayout(check);
    checkLayout->addWidget(new QLabel(QStringLiteral("Texto do código:"), check), 0, 0);
    // The card's code text goes here; Return in this field runs the same check as the Verificar
    // button, bound further down.
    checkLayout->addWidget(namedLineEdit(check, Screen::kCardText), 0, 1);
    checkLayout->addWidget(
        namedButton(check, QStringLiteral("cmdVerificar"), QStringLiteral("Verificar")), 0, 2);
    checkLayout->addWidget(namedButton(check, QStringLiteral("cmdAbrirFotoCarteirinha"),
                                       QStringLiteral("Abrir foto da carteirinha…")),
                           0, 3);
    // The verdict spans all four columns of the row below the field. It wraps, stands at least 80
    // pixels high, and its text can be selected with the mouse.
    QLabel* verdict = namedLabel(check, Screen::kVerdict);
    verdict->setWordWrap(true);
    verdict->setMinimumHeight(80);
    verdict->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    checkLayout->addWidget(verdict, 1, 0, 1, 4);
    checkLayout->setColumnStretch(1, 1);

    QGroupBox* keys = namedGroup(this, QStringLiteral("FrameChaves"),
                                 QStringLiteral("Chave pública e igrejas conhecidas"));
    auto* keysLayout = new QGridLayout(keys);
    keysLayout->addWidget(new QLabel(QStringLiteral("Chave pública desta igreja:"), keys), 0, 0);
    // Read only: the church's own public key is shown here, not typed.
    QLineEdit* own = namedLineEdit(keys, Screen::kPublicKey);
    own->setReadOnly(true);
    keysLayout->addWidget(own, 0, 1, 1, 3);
    keysLayout->addWidget(new QLabel(QStringLiteral("Igreja conhecida:"), keys), 1, 0);
    keysLayout->addWidget(namedLineEdit(keys, Screen::kKnownName), 1, 1);
    keysLayout->addWidget(new QLabel(QStringLiteral("Chave:"), keys), 1, 2);
    keysLayout->addWidget(namedLineEdit(keys, Screen::kKnownKey), 1, 3);
    keysLayout->addWidget(
        namedButton(keys, QStringLiteral("cmdAdicionarIgreja"), QStringLiteral("Adicionar")), 1, 4);
    // A two-column list of known churches with its first column 260 pixels wide; the Remover
    // button sits at the top of the cell beside it.
    RowList* known = namedList(keys, Screen::kKnownList, 2);
    known->setColumnWidth(0, 260);
    keysLayout->addWidget(known, 2, 0, 1, 4);
    keysLayout->addWidget(
        namedButton(keys, QStringLiteral("cmdRemoverIgreja"), QStringLiteral("Remover")), 2, 4,
        Qt::AlignTop);
    // Column 3, which holds the known church's key field and most of the list, takes the spare
    // width; in the print box, column 1 does the same.
    keysLayout->setColumnStretch(3, 1);

    QGroupBox* print =
        namedGroup(this, QStringLiteral("FrameImprimir"), QStringLiteral("Imprimir"));
    auto* printLayout = new QGridLayout(print);
    printLayout->addWidget(new QLabel(QStringLiteral("Registros n.º:"), print), 0, 0);
    printLayout->addWidget(namedLineEdit(print, Screen::kRollNumbers), 0, 1);
    printLayout->addWidget(namedButton(print, QStringLiteral("cmdImprimirLista"),
                                       QStringLiteral("Carteirinhas destes membros")),
                           0, 2);
    printLayout->addWidget(new QLabel(QStringLiteral("Congregação:"), print), 1, 0);
    printLayout->addWidget(namedCombo(print, Screen::kCongregation, false), 1, 1);
    printLayout->addWidget(namedButton(print, QStringLiteral("cmdImprimirCongregacao"),
                                       QStringLiteral("Carteirinhas da congregação")),
                           1, 2);
    printLayout->addWidget(
        namedButton(print, QStringLiteral("cmdAlbum"), QStringLiteral("Álbum de membros")), 1, 3);
    printLayout->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(check);
    // Only the keys box stretches, so extra window height goes to the known-churches list.
    layout->addWidget(keys, 1);
    layout->addWidget(print);
    resize(900, 560);

    // The handlers keep references to the screen the window owns. The click helper captures bind
    // by reference, but it is only called inside this constructor.
    UsrCarteirinhas& screen = logic();
    FormBinder& bind = binder();
    // Each button is bound under its name plus "_Click": "cmdVerificar" is reported as
    // "cmdVerificar_Click" when the binder runs its handler.
    const auto click = [&bind](const QString& control, const std::function<void()>& event) {
        bind.onClicked(control, control + QStringLiteral("_Click"), event);
    };
    click(QStringLiteral("cmdVerificar"), [&screen] { screen.cmdVerificar_Click(); });
    // Return in the card text field runs the same method as the Verificar button, under the same
    // event name.
    bind.onReturnPressed(Screen::kCardText, QStringLiteral("cmdVerificar_Click"),
                         [&screen] { screen.cmdVerificar_Click(); });
    click(QStringLiteral("cmdAbrirFotoCarteirinha"),
          [&screen] { screen.cmdAbrirFotoCarteirinha_Click(); });
    click(QStringLiteral("cmdAdicionarIgreja"), [&screen] { screen.cmdAdicionarIgreja_Click(); });
    click(QStringLiteral("cmdRemoverIgreja"), [&screen] { screen.cmdRemoverIgreja_Click(); });
    click(QStringLiteral("cmdImprimirLista"), [&screen] { screen.cmdImprimirLista_Click(); });
    click(QStringLiteral("cmdImprimirCongregacao"),
          [&screen] { screen.cmdImprimirCongregacao_Click(); });
    click(QStringLiteral("cmdAlbum"), [&screen] { screen.cmdAlbum_Click(); });
    bind.onRowClicked(Screen::kKnownList, QStringLiteral("LstIgrejasConhecidas_Click"), [] {});
}

void CarteirinhasWindow::load() {
    // Form_Load runs through the binder under its event name, after the constructor has made every
    // control the screen looks for.
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

UsrCarteirinhas& CarteirinhasWindow::logic() {
    // The cast holds because the constructor always gives ScreenWindow a UsrCarteirinhas.
    return static_cast<UsrCarteirinhas&>(screen());
}

}  // namespace velorina
