/*
 * Builds and wires the window shared by the register screens, from a list of field placements or
 * from a caller's own field panel. Construction runs in a fixed order: the field panel, the row of
 * buttons, the list of stored rows, the field behaviours, and last the events. Each event goes
 * through the FormBinder under a procedure name such as "<control>_Click" and then calls the
 * RegisterScreen this window holds. Per-field events are wired by the public constructor after the
 * delegated one has built every control, so the controls can be found by name.
 */
#include "ui/register_window.h"

#include "registers/register_screen.h"
#include "ui/date_input.h"
#include "ui/field_behaviour_binder.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>

namespace velorina {

// The lambda runs inside the delegated constructor, so capturing fields by reference is enough; it
// ignores its parent argument and builds on this window. wireFieldEvents comes after the
// delegation, once every field control exists.
RegisterWindow::RegisterWindow(std::unique_ptr<RegisterScreen> screen,
                               const std::vector<RegisterField>& fields, ProgramSession& session,
                               QWidget* parent)
    : RegisterWindow(
          std::move(screen), [this, &fields](QWidget*) { return buildFields(fields); }, session,
          parent) {
    wireFieldEvents(fields);
}

// The title comes from the form's "Caption" text; the events are wired only after the buttons and
// the list exist.
RegisterWindow::RegisterWindow(std::unique_ptr<RegisterScreen> screen,
                               const std::function<QWidget*(QWidget*)>& buildFieldPanel,
                               ProgramSession& session, QWidget* parent)
    : ScreenWindow(std::move(screen), session, parent) {
    setWindowTitle(screen_->form().text(QStringLiteral("Caption")));
    auto* layout = new QVBoxLayout(this);
    // Options show or hide fields (a spouse for the married); the others stay where they are.
    QWidget* fieldPanel = buildFieldPanel(this);
    keepPlacesWhenHidden(fieldPanel);
    layout->addWidget(fieldPanel);
    layout->addWidget(buildButtons());
    // The list takes stretch 1, so it gets any extra height while the fields and buttons keep
    // theirs.
    layout->addWidget(buildList(), 1);
    resize(960, 620);
    attachFieldBehaviours(this, screen_->name());
    wireEvents();
}

// Both constructors accept only a RegisterScreen, so the downcast matches what was stored.
RegisterScreen& RegisterWindow::logic() {
    return static_cast<RegisterScreen&>(screen());
}

QWidget* RegisterWindow::buildControl(QWidget* parent, const RegisterField& field) {
    // The combo flag overrides widget, so a field with combo set builds a combo box even if its
    // widget says Text.
    switch (field.combo ? RegisterWidget::Combo : field.widget) {
        case RegisterWidget::Combo:
            return namedCombo(parent, field.name, true);
        case RegisterWidget::Date: {
            // A stored row may have no date; its field then shows none, and an untouched
            // empty field is written back empty rather than as the last row's date.
            QString caption = field.caption.trimmed();
            // For example, " Birth date: " becomes "Birth date", which the date picker receives as
            // its caption.
            if (caption.endsWith(u':')) {
                caption.chop(1);
            }
            return namedDatePicker(
                parent, field.name, caption.simplified(),
                field.birthDate ? DateRange::birth(QDate::currentDate()) : DateRange::anyDay());
        }
        case RegisterWidget::Option: {
            // An option takes only the room of its caption, so a click beside it misses it.
            QRadioButton* option = namedOption(parent, field.name, field.caption);
            option->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            return option;
        }
        case RegisterWidget::Button:
            return namedButton(parent, field.name, field.caption);
        case RegisterWidget::Caption:
            // A Caption field has no control; buildFields then places its label alone.
            return nullptr;
        case RegisterWidget::Note:
            return namedLabel(parent, field.name);
        case RegisterWidget::Memo: {
            auto* memo = new QPlainTextEdit(parent);
            memo->setObjectName(field.name);
            memo->setTabChangesFocus(true);
            // Four lines plus 12 pixels of margin: a line spacing of 16 gives a height of 76.
            memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
            return memo;
        }
        case RegisterWidget::Text:
            break;
    }
    // Text, and any value not listed in the switch, becomes a line edit.
    return namedLineEdit(parent, field.name);
}

// The grid has four caption/field pairs across eight columns: pair p puts its caption in column 2p
// and its control from column 2p+1, and a span of n pairs covers 2n-1 columns, so pair 1 with span
// 2 covers columns 3 to 5.
QWidget* RegisterWindow::buildFields(const std::vector<RegisterField>& fields) {
    auto* panel = namedFrame(this, QStringLiteral("FrameCampos"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    std::map<QString, QHBoxLayout*> panels;
    for (const RegisterField& field : fields) {
        // Options, buttons and notes carry their caption themselves or have none, so they get no
        // separate label; an empty caption gives no label either.
        const bool captioned = field.widget != RegisterWidget::Option &&
                               field.widget != RegisterWidget::Button &&
                               field.widget != RegisterWidget::Note && !field.caption.isEmpty();
        QWidget* parent = panel;
        QHBoxLayout* panelRow = nullptr;
        // The first field of a panel creates the frame at that field's row, running from column
        // 2*pair to the last column, for example pair 1 covers columns 2 to 7; later fields of the
        // panel join its row whatever their own row and pair.
        if (!field.panel.isEmpty()) {
            auto found = panels.find(field.panel);
            if (found == panels.end()) {
                QFrame* frame = namedFrame(panel, field.panel);
                panelRow = new QHBoxLayout(frame);
                panelRow->setContentsMargins(0, 0, 0, 0);
                grid->addWidget(frame, field.row, field.pair * 2, 1, 8 - field.pair * 2);
                found = panels.emplace(field.panel, panelRow).first;
            }
            panelRow = found->second;
            parent = panelRow->parentWidget();
        }
        QWidget* control = buildControl(parent, field);
        QLabel* caption = nullptr;
        if (captioned) {
            caption = new QLabel(field.caption, parent);
            // The buddy lets the label's shortcut move focus to the control; for a Caption field
            // the control is null.
            caption->setBuddy(control);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (panelRow != nullptr) {
            if (caption != nullptr) {
                panelRow->addWidget(caption);
            }
            if (control != nullptr) {
                // Inside a panel, span becomes the control's stretch factor rather than a column
                // count.
                panelRow->addWidget(control, field.span);
            }
            continue;
        }
        if (caption != nullptr) {
            grid->addWidget(caption, field.row, field.pair * 2);
        }
        if (control != nullptr) {
            grid->addWidget(control, field.row, field.pair * 2 + 1, 1, field.span * 2 - 1);
        }
    }
    // Only the control columns stretch, and equally, so the captions keep their natural width.
    for (int pair = 0; pair < 4; ++pair) {
        grid->setColumnStretch(pair * 2 + 1, 1);
    }
    return panel;
}

// Options and buttons always send their event; date, text and combo fields send it only when
// field.event is set. Each goes to controlEvent with the field's name.
void RegisterWindow::wireFieldEvents(const std::vector<RegisterField>& fields) {
    RegisterScreen& screen = logic();
    FormBinder& bind = binder();
    for (const RegisterField& field : fields) {
        const QString name = field.name;
        const auto event = [&screen, name] { screen.controlEvent(name); };
        const QString procedure = name + QStringLiteral("_Click");
        if (field.widget == RegisterWidget::Option) {
            auto* option = findChild<QRadioButton*>(name);
            if (option != nullptr && !field.choice.isEmpty()) {
                // One option of a choice at a time: a click unchecks the others.
                connect(option, &QRadioButton::clicked, this, [this, fields, field] {
                    for (const RegisterField& other : fields) {
                        if (other.choice == field.choice && other.name != field.name) {
                            if (auto* sibling = findChild<QRadioButton*>(other.name)) {
                                sibling->setChecked(false);
                            }
                        }
                    }
                    // The clicked option is set checked again after its siblings are cleared, so
                    // exactly one option of the choice stays checked.
                    if (auto* self = findChild<QRadioButton*>(field.name)) {
                        self->setChecked(true);
                    }
                });
            }
            bind.onClicked(name, procedure, event);
        } else if (field.widget == RegisterWidget::Button) {
            bind.onClicked(name, procedure, event);
        } else if (field.event && field.widget == RegisterWidget::Date) {
            // Date fields use "<name>_Change" rather than "_Click" as their procedure name.
            bind.onDateChanged(name, name + QStringLiteral("_Change"), event);
        } else if (field.event && field.widget == RegisterWidget::Text) {
            bind.onTextEdited(name, procedure, event);
        } else if (field.event && (field.combo || field.widget == RegisterWidget::Combo)) {
            bind.onActivated(name, procedure, event);
            // Enter in the combo's text runs the same event for a typed text.
            if (auto* combo = findChild<QComboBox*>(name)) {
                // Enter runs through the binder under the same procedure name as choosing an
                // entry.
                connect(combo->lineEdit(), &QLineEdit::returnPressed, this,
                        [this, procedure, event] { binder().run(procedure, event); });
            }
        }
    }
}

QWidget* RegisterWindow::buildButtons() {
    auto* panel = namedFrame(this, QStringLiteral("FrameBotoes"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    // The leading stretch pushes the buttons to the right edge of the row.
    row->addStretch();
    const RegisterButtons& names = logic().buttons();
    const std::pair<QString, QString> buttons[] = {
        {names.registerName, QStringLiteral("Cadastrar")},
        {names.alterName, QStringLiteral("Alterar")},
        {names.deleteName, QStringLiteral("Excluir")},
        {names.clearName, QStringLiteral("Limpar")},
    };
    for (const auto& [name, caption] : buttons) {
        // A screen leaves out a button by giving it an empty name; the captions are the same on
        // every screen.
        if (!name.isEmpty()) {
            row->addWidget(namedButton(panel, name, caption));
        }
    }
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
    // With the last section not stretching, every column keeps the width set below.
    header->setStretchLastSection(false);
    const QFontMetrics metrics(header->font());
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        if (columns.at(static_cast<size_t>(i)).hidden) {
            list->setColumnHidden(i, true);
            continue;
        }
        // Names and addresses get room; the other columns fit their captions.
        static const QStringList wide{
            QStringLiteral("IGREJA SEDE"),    QStringLiteral("CONGREAÇÃO"),
            QStringLiteral("ENDEREÇO"),       QStringLiteral("EMAIL"),
            QStringLiteral("NOME DO pastor"), QStringLiteral("NOME DO MEMBRO"),
            QStringLiteral("PRESBÍTERO"),     QStringLiteral("DIÁCONO")};
        const QString& caption = columns.at(static_cast<size_t>(i)).caption;
        // A caption in the wide list gets 220 pixels; any other gets its text width plus 28, at
        // least 90: a caption 40 pixels wide gets 90, one 100 wide gets 128.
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
    const RegisterButtons& names = screen.buttons();
    // Register and Alter do nothing while the screen refuses typed input; Delete and Clear always
    // run.
    bind.onClicked(names.registerName, names.registerName + QStringLiteral("_Click"), [&screen] {
        if (!screen.refusesTypedInput()) {
            screen.Cadastrar_Click();
        }
    });
    bind.onClicked(names.alterName, names.alterName + QStringLiteral("_Click"), [&screen] {
        if (!screen.refusesTypedInput()) {
            screen.Alterar_Click();
        }
    });
    bind.onClicked(names.deleteName, names.deleteName + QStringLiteral("_Click"),
                   [&screen] { screen.Excluir_Click(); });
    bind.onClicked(names.clearName, names.clearName + QStringLiteral("_Click"),
                   [&screen] { screen.Cmdlimpar_Click(); });
    bind.onRowChosen(screen.listName(), screen.listName() + QStringLiteral("_Click"),
                     [&screen] { screen.listRowChosen(); });
    // The header handler receives the clicked column's index.
    bind.onHeaderClicked(screen.listName(), screen.listName() + QStringLiteral("_ColumnClick"),
                         [&screen](int column) { screen.listHeaderClicked(column); });
}

void RegisterWindow::load() {
    // Form_Load runs through the binder like any other event, under the procedure name
    // "Form_Load".
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
