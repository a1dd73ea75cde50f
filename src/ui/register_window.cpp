#include "ui/register_window.h"

#include "registers/register_screen.h"
#include "ui/field_behaviour_binder.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velorina {

RegisterWindow::RegisterWindow(std::unique_ptr<RegisterScreen> screen,
                               const std::vector<RegisterField>& fields, ProgramSession& session,
                               QWidget* parent)
    : ScreenWindow(std::move(screen), session, parent) {
    setWindowTitle(screen_->form().text(QStringLiteral("Caption")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFields(fields));
    layout->addWidget(buildButtons());
    layout->addWidget(buildList(), 1);
    resize(960, 620);
    attachFieldBehaviours(this, screen_->name());
    wireEvents();
}

RegisterScreen& RegisterWindow::logic() {
    return static_cast<RegisterScreen&>(screen());
}

QWidget* RegisterWindow::buildFields(const std::vector<RegisterField>& fields) {
    auto* panel = namedFrame(this, QStringLiteral("FrameCampos"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const RegisterField& field : fields) {
        QWidget* control = field.combo ? static_cast<QWidget*>(namedCombo(panel, field.name, true))
                                       : namedLineEdit(panel, field.name);
        auto* caption = new QLabel(field.caption, panel);
        caption->setBuddy(control);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, field.row, field.pair * 2);
        grid->addWidget(control, field.row, field.pair * 2 + 1, 1, field.span * 2 - 1);
    }
    for (int pair = 0; pair < 4; ++pair) {
        grid->setColumnStretch(pair * 2 + 1, 1);
    }
    return panel;
}

QWidget* RegisterWindow::buildButtons() {
    auto* panel = namedFrame(this, QStringLiteral("FrameBotoes"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(namedButton(panel, RegisterScreen::kRegister, QStringLiteral("Cadastrar")));
    row->addWidget(namedButton(panel, RegisterScreen::kAlter, QStringLiteral("Alterar")));
    row->addWidget(namedButton(panel, RegisterScreen::kDelete, QStringLiteral("Excluir")));
    row->addWidget(namedButton(panel, RegisterScreen::kClear, QStringLiteral("Limpar")));
    return panel;
}

QWidget* RegisterWindow::buildList() {
    const std::vector<RegisterColumn>& columns = logic().columns();
    auto* list = namedList(this, logic().listName(), static_cast<int>(columns.size()));
    QStringList captions;
    for (const RegisterColumn& column : columns) {
        captions << column.caption;
    }
    list->setHeaderLabels(captions);
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    const QFontMetrics metrics(header->font());
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        if (columns.at(static_cast<size_t>(i)).hidden) {
            list->setColumnHidden(i, true);
            continue;
        }
        // Names and addresses get room; the other columns fit their captions.
        static const QStringList wide{QStringLiteral("IGREJA SEDE"), QStringLiteral("CONGREAÇÃO"),
                                      QStringLiteral("ENDEREÇO"), QStringLiteral("EMAIL")};
        const QString& caption = columns.at(static_cast<size_t>(i)).caption;
        header->resizeSection(i, wide.contains(caption)
                                     ? 220
                                     : std::max(metrics.horizontalAdvance(caption) + 28, 90));
    }
    list->setMinimumHeight(200);
    return list;
}

void RegisterWindow::wireEvents() {
    RegisterScreen& screen = logic();
    FormBinder& bind = binder();
    bind.onClicked(RegisterScreen::kRegister, QStringLiteral("Cadastrar_Click"),
                   [&screen] { screen.Cadastrar_Click(); });
    bind.onClicked(RegisterScreen::kAlter, QStringLiteral("Alterar_Click"),
                   [&screen] { screen.Alterar_Click(); });
    bind.onClicked(RegisterScreen::kDelete, QStringLiteral("Excluir_Click"),
                   [&screen] { screen.Excluir_Click(); });
    bind.onClicked(RegisterScreen::kClear, QStringLiteral("Cmdlimpar_Click"),
                   [&screen] { screen.Cmdlimpar_Click(); });
    bind.onRowChosen(screen.listName(), screen.listName() + QStringLiteral("_Click"),
                     [&screen] { screen.listRowChosen(); });
    bind.onHeaderClicked(screen.listName(), screen.listName() + QStringLiteral("_ColumnClick"),
                         [&screen](int column) { screen.listHeaderClicked(column); });
}

void RegisterWindow::load() {
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
