/*
 * Builds the "Comunicação" window for UsrComunicacao: list and member choice, recipients and
 * counts, message text and preview, the church's e-mail account, label sheet sizes and the sending
 * log. Every control is named as the screen reads it. The constructor gives the screen three
 * callbacks it does not make itself: a desktop URL opener, a writer that turns a LabelSheet into a
 * PDF, and a progress report backed by a window-modal QProgressDialog. layOut places the controls,
 * wireEvents binds the combos and buttons to screen methods, and load runs Form_Load.
 */
#include "ui/comunicacao_window.h"

#include "communication/usr_comunicacao.h"
#include "reports/label_sheet.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velorina {
namespace {

// Tab leaves the area instead of typing a tab, so keyboard users can move past the message and
// preview; readOnly is set for the preview only.
QPlainTextEdit* namedTextArea(QWidget* parent, const QString& name, bool readOnly) {
    auto* area = new QPlainTextEdit(parent);
    area->setObjectName(name);
    area->setReadOnly(readOnly);
    area->setTabChangesFocus(true);
    return area;
}

}  // namespace

ComunicacaoWindow::ComunicacaoWindow(ProgramSession& session, QWidget* parent)
    : ScreenWindow(
          std::make_unique<UsrComunicacao>(
              session.context(), [](const QUrl& url) { return QDesktopServices::openUrl(url); }),
          session, parent) {
    setWindowTitle(QStringLiteral("Comunicação"));
    // wireEvents binds by the object names layOut gives the controls, so the layout comes first.
    layOut();
    wireEvents();
    // With testPage the labels are ignored and the sheet is built from the layout alone; the
    // success flag and reason come straight from writePdf.
    logic().setLabelWriter([](const QString& path, const LabelLayout& layout,
                              const std::vector<QStringList>& labels, bool testPage,
                              QString* reason) {
        const LabelSheet sheet =
            testPage ? LabelSheet::testPage(layout) : LabelSheet(layout, labels);
        return sheet.writePdf(path, reason);
    });
    // The screen calls this between messages; a false return means the user pressed Cancelar.
    logic().setSendProgress([this](int done, int total, const QString& name) {
        return showProgress(done, total, name);
    });
    resize(1000, 700);
}

ComunicacaoWindow::~ComunicacaoWindow() = default;

UsrComunicacao& ComunicacaoWindow::logic() {
    return static_cast<UsrComunicacao&>(screen());
}

void ComunicacaoWindow::layOut() {
    using S = UsrComunicacao;
    auto* choose = new QHBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("Lista:"), this));
    choose->addWidget(namedCombo(this, S::kList, false));
    choose->addWidget(namedCombo(this, S::kGroup, false), 1);
    // The member picker is kept at least 24 characters wide and shares the spare width with the
    // group box.
    QComboBox* pick = namedCombo(this, S::kPickMember, true);
    pick->setMinimumContentsLength(24);
    choose->addWidget(pick, 1);
    choose->addWidget(namedButton(this, QStringLiteral("cmdIncluirMembro"),
                                  QStringLiteral("Incluir"),
                                  QStringLiteral("Inclui o membro escolhido na lista")));
    choose->addWidget(
        namedButton(this, QStringLiteral("cmdLimparEscolhidos"), QStringLiteral("Limpar")));

    auto* left = new QVBoxLayout;
    // Four columns, with widths set for the first three.
    RowList* members = namedList(this, S::kRecipients, 4);
    members->setColumnWidth(0, 190);
    members->setColumnWidth(1, 150);
    members->setColumnWidth(2, 110);
    left->addWidget(members, 1);
    QLabel* counts = namedLabel(this, S::kCounts);
    counts->setWordWrap(true);
    left->addWidget(counts);

    QGroupBox* message = namedGroup(this, QStringLiteral("FrameMensagem"), QStringLiteral("Texto"));
    auto* text = new QFormLayout(message);
    text->addRow(QStringLiteral("Texto:"), namedCombo(message, S::kWording, true));
    text->addRow(QStringLiteral("Assunto:"), namedLineEdit(message, S::kSubject));
    QPlainTextEdit* body = namedTextArea(message, S::kBody, false);
    body->setFixedHeight(80);
    text->addRow(QStringLiteral("Mensagem:"), body);
    auto* textButtons = new QHBoxLayout;
    textButtons->addWidget(
        namedButton(message, QStringLiteral("cmdGravarTexto"), QStringLiteral("Gravar texto")));
    textButtons->addWidget(namedButton(message, QStringLiteral("cmdPrevia"),
                                       QStringLiteral("Prévia"),
                                       QStringLiteral("A mensagem como o membro escolhido na "
                                                      "lista (ou o primeiro) vai recebê-la")));
    textButtons->addStretch();
    text->addRow(QString(), textButtons);
    QPlainTextEdit* preview = namedTextArea(message, S::kPreview, true);
    preview->setFixedHeight(80);
    text->addRow(QStringLiteral("Prévia:"), preview);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(message, 1);

    QGroupBox* account = namedGroup(this, QStringLiteral("FrameContaEmail"),
                                    QStringLiteral("Conta de e-mail da igreja"));
    auto* grid = new QGridLayout(account);
    // Each logical column takes two grid columns, caption then field: logical column 1 puts
    // "Porta:" at grid column 2 and its field at 3. The security options and the password state
    // fill columns 4 and 5.
    const auto row = [account, grid](int line, int column, const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption, account), line, column * 2);
        grid->addWidget(field, line, column * 2 + 1);
        field->setMinimumWidth(column == 0 ? 120 : 90);
    };
    row(0, 0, QStringLiteral("Servidor:"), namedLineEdit(account, S::kServer));
    row(0, 1, QStringLiteral("Porta:"), namedLineEdit(account, S::kPort));
    auto* security = new QHBoxLayout;
    security->addWidget(namedOption(account, S::kStartTls, QStringLiteral("STARTTLS")));
    security->addWidget(namedOption(account, S::kTls, QStringLiteral("TLS")));
    grid->addLayout(security, 0, 4, 1, 2);
    row(1, 0, QStringLiteral("Usuário:"), namedLineEdit(account, S::kUser));
    row(1, 1, QStringLiteral("Senha:"), namedLineEdit(account, S::kPassword, true));
    grid->addWidget(namedLabel(account, S::kPasswordState), 1, 4, 1, 2);
    row(2, 0, QStringLiteral("Remetente:"), namedLineEdit(account, S::kSenderName));
    row(2, 1, QStringLiteral("E-mail:"), namedLineEdit(account, S::kSenderAddress));
    row(3, 0, QStringLiteral("Autoridade:"), namedLineEdit(account, S::kAuthority));
    grid->addWidget(
        namedButton(account, QStringLiteral("cmdGravarEmail"), QStringLiteral("Gravar conta")), 3,
        2);
    grid->addWidget(namedButton(account, QStringLiteral("cmdTestar"), QStringLiteral("Testar")), 3,
                    3);
    // Only the two field columns stretch, so the captions keep their width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    QGroupBox* log =
        namedGroup(this, QStringLiteral("FrameRegistro"), QStringLiteral("Registro de envios"));
    auto* logLayout = new QVBoxLayout(log);
    RowList* sent = namedList(log, S::kLog, 4);
    sent->setColumnWidth(0, 150);
    sent->setColumnWidth(1, 150);
    sent->setColumnWidth(2, 130);
    logLayout->addWidget(sent);

    QGroupBox* labels = namedGroup(this, QStringLiteral("FrameEtiquetas"),
                                   QStringLiteral("Etiquetas (folha Carta, em mm)"));
    auto* sheetGrid = new QGridLayout(labels);
    sheetGrid->addWidget(namedCombo(labels, S::kLabelSheet, false), 0, 0, 1, 8);
    // Eight size fields laid out four to a row. Entry number at goes to row 1 + at / 4, with its
    // caption in column (at % 4) * 2 and its field one column right. For example, at 5 ("Esq.")
    // lands on row 2, caption in column 2, field in column 3. The sheet combo spans row 0 and the
    // buttons row 3, across all eight columns.
    const std::pair<QString, QString> sizes[] = {
        {S::kLabelRows, QStringLiteral("Lin.")},     {S::kLabelColumns, QStringLiteral("Col.")},
        {S::kLabelHeight, QStringLiteral("Alt.")},   {S::kLabelWidth, QStringLiteral("Larg.")},
        {S::kLabelTop, QStringLiteral("Topo")},      {S::kLabelLeft, QStringLiteral("Esq.")},
        {S::kLabelDown, QStringLiteral("P. vert.")}, {S::kLabelAcross, QStringLiteral("P. hor.")},
    };
    int at = 0;
    for (const auto& [name, caption] : sizes) {
        QLineEdit* field = namedLineEdit(labels, name);
        field->setMaximumWidth(52);
        sheetGrid->addWidget(new QLabel(caption, labels), 1 + at / 4, (at % 4) * 2);
        sheetGrid->addWidget(field, 1 + at / 4, (at % 4) * 2 + 1);
        ++at;
    }
    auto* sheetButtons = new QHBoxLayout;
    sheetButtons->addWidget(namedButton(labels, QStringLiteral("cmdEtiquetas"),
                                        QStringLiteral("Etiquetas…"),
                                        QStringLiteral("Um PDF com o endereço de cada membro "
                                                       "da lista")));
    sheetButtons->addWidget(namedButton(labels, QStringLiteral("cmdPaginaTeste"),
                                        QStringLiteral("Página de teste…"),
                                        QStringLiteral("O contorno de cada etiqueta, para "
                                                       "conferir com a folha")));
    sheetGrid->addLayout(sheetButtons, 3, 0, 1, 8);

    // The account over the label sheet, beside the log: three boxes side by side do not fit a
    // 1024-pixel screen.
    auto* settings = new QVBoxLayout;
    settings->addWidget(account);
    settings->addWidget(labels);
    auto* lower = new QHBoxLayout;
    lower->addLayout(settings, 1);
    lower->addWidget(log, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(namedButton(this, QStringLiteral("cmdEnviarEmail"),
                                   QStringLiteral("Enviar por e-mail"),
                                   QStringLiteral("Uma mensagem para cada membro que pode "
                                                  "receber e-mail")));
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdTentarNovamente"), QStringLiteral("Tentar de novo")));
    buttons->addWidget(namedButton(this, QStringLiteral("cmdWhatsApp"),
                                   QStringLiteral("WhatsApp do próximo"),
                                   QStringLiteral("Abre no navegador a conversa com o próximo "
                                                  "membro, com o texto pronto")));
    buttons->addStretch();
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdFecharComunicacao"), QStringLiteral("Fechar")));

    // The middle band gets stretch 3 and the lower band 2, so extra height is shared 3 to 2
    // between the recipients and message and the settings and log.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choose);
    layout->addLayout(middle, 3);
    layout->addLayout(lower, 2);
    layout->addLayout(buttons);
}

void ComunicacaoWindow::wireEvents() {
    UsrComunicacao& s = logic();
    FormBinder& bind = binder();
    // The combos react to a user's choice (activated) and report under the event names
    // CBLista_Click and the like.
    bind.onActivated(UsrComunicacao::kList, QStringLiteral("CBLista_Click"),
                     [&s] { s.CBLista_Click(); });
    bind.onActivated(UsrComunicacao::kGroup, QStringLiteral("CBGrupo_Click"),
                     [&s] { s.CBGrupo_Click(); });
    bind.onActivated(UsrComunicacao::kWording, QStringLiteral("CBTexto_Click"),
                     [&s] { s.CBTexto_Click(); });
    bind.onActivated(UsrComunicacao::kLabelSheet, QStringLiteral("CBEtiqueta_Click"),
                     [&s] { s.CBEtiqueta_Click(); });
    // Each entry pairs a control's object name with the screen method its click runs; the event
    // name is the control name plus "_Click".
    const std::pair<const char*, void (UsrComunicacao::*)()> clicks[] = {
        {"cmdIncluirMembro", &UsrComunicacao::cmdIncluirMembro_Click},
        {"cmdLimparEscolhidos", &UsrComunicacao::cmdLimparEscolhidos_Click},
        {"cmdGravarTexto", &UsrComunicacao::cmdGravarTexto_Click},
        {"cmdPrevia", &UsrComunicacao::cmdPrevia_Click},
        {"cmdEnviarEmail", &UsrComunicacao::cmdEnviarEmail_Click},
        {"cmdTentarNovamente", &UsrComunicacao::cmdTentarNovamente_Click},
        {"cmdWhatsApp", &UsrComunicacao::cmdWhatsApp_Click},
        {"cmdGravarEmail", &UsrComunicacao::cmdGravarEmail_Click},
        {"cmdTestar", &UsrComunicacao::cmdTestar_Click},
        {"cmdEtiquetas", &UsrComunicacao::cmdEtiquetas_Click},
        {"cmdPaginaTeste", &UsrComunicacao::cmdPaginaTeste_Click},
        {"cmdFecharComunicacao", &UsrComunicacao::cmdFecharComunicacao_Click},
    };
    for (const auto& [control, event] : clicks) {
        const QString name = QString::fromLatin1(control);
        bind.onClicked(name, name + QStringLiteral("_Click"),
                       [&s, event = event] { (s.*event)(); });
    }
}

bool ComunicacaoWindow::showProgress(int done, int total, const QString& name) {
    // A report with done at or past total ends the send: for done 5 of total 5, the dialog is
    // destroyed and true is returned, so the next send starts a fresh dialog.
    if (done >= total) {
        progress_.reset();
        return true;
    }
    // Made on the first report of a send and reused after that. A minimum duration of 0 shows it
    // at once, and window modality blocks only this window.
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>(this);
        progress_->setWindowTitle(QStringLiteral("Enviando e-mails"));
        progress_->setCancelButtonText(QStringLiteral("Cancelar"));
        progress_->setMinimumDuration(0);
        progress_->setWindowModality(Qt::WindowModal);
    }
    // Maximum is set on every call from the total the screen passes. The label names the member
    // just sent to, with the count, for example "(2 de 5)".
    progress_->setMaximum(total);
    progress_->setValue(done);
    progress_->setLabelText(
        QStringLiteral("Enviado para %1 (%2 de %3).").arg(name).arg(done).arg(total));
    // The sending runs on this thread: the window paints and "Cancelar" is read between
    // messages.
    QApplication::processEvents();
    // Stays false until Cancelar is pressed; the screen decides what to do with a false return.
    return !progress_->wasCanceled();
}

void ComunicacaoWindow::load() {
    // Form_Load runs through the binder under its event name, once the controls and bindings
    // exist.
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
