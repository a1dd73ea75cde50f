/*
 * Runs one scenario file against the running program. The constructor fills two maps, handlers_
 * for step verbs and expectations_ for extra words after `expect`; this method set and the other
 * add*Steps methods each add to them. run reads the file and its includes, then runs each step in
 * order: the step's words after the verb, with {kept:NAME} replaced, go to its handler, events are
 * settled, and any fault the prompt recorded is raised. fail throws StepFailure; run catches it
 * and any other exception, records "file:line: what" in failure_ and stops. Steps find controls in
 * the session's open windows, newest first, and send keys and clicks through QTest so the program
 * sees real input.
 */
#include "scenario_runner.h"

#include "crash_report.h"
#include "keystrokes.h"
#include "scenario_church_key.h"
#include "support/slot_cost_for_tests.h"

#include "data/data_store.h"
#include "data/db_error.h"
#include "data/export_folder.h"
#include "data/record_set.h"
#include "data/sqlite_connection.h"
#include "data/station_lock.h"
#include "ui/help_window.h"
#include "ui/program_session.h"
#include "ui/screen_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QWindow>

#include <sqlite3.h>

namespace velorina::testing {

// Every step reports a failure by throwing here; run catches it and prefixes the step's file and
// line. Being [[noreturn]] lets a function such as widgetText or find end on a call to fail
// instead of a return.
[[noreturn]] void fail(const QString& what) {
    throw StepFailure{what};
}

// Checks only a lower bound: extra words are passed on to the handler, which may ignore them, so
// "click OK extra" passes this check with two words against a minimum of one.
void requireCount(const QStringList& args, qsizetype minimum, const QString& usage) {
    if (args.size() < minimum) {
        fail(QStringLiteral("usage: ") + usage);
    }
}

namespace {

// Makes line breaks and tabs visible in failure messages, so text "a" newline "b" shows as "a\nb"
// in quotes and each FAIL line stays on one line.
QString quoted(const QString& text) {
    QString shown = text;
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    shown.replace(u'\t', QStringLiteral("\\t"));
    return u'"' + shown + u'"';
}

// Matching is on the lowered name, so "Sim", "SIM" and "yes" all give Yes and "Não", "nao" and
// "No" give No; any other word fails the step.
MessageAnswer answerNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == u"sim" || lower == u"yes") {
        return MessageAnswer::Yes;
    }
    if (lower == u"não" || lower == u"nao" || lower == u"no") {
        return MessageAnswer::No;
    }
    if (lower == u"ok") {
        return MessageAnswer::Ok;
    }
    fail(QStringLiteral("unknown answer ") + name);
}

// Each branch is a qobject_cast, so a control takes the first kind it is; a top-level window of no
// listed kind yields its title, and any other child control fails the step.
QString widgetText(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        return date->text().trimmed();  // an empty date shows as a blank
    }
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        return lines->toPlainText();
    }
    if (widget->isWindow()) {
        return widget->windowTitle();
    }
    fail(QStringLiteral("%1 has no text").arg(widget->objectName()));
}

// Where a person clicks a button: an option or check box only reacts on its mark and its
// caption, which can be far narrower than the box the layout gives it.
QPoint clickPoint(QAbstractButton* button) {
    // The option is filled as the button would be drawn, so the style can work out the rectangle
    // of its mark and caption.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    QStyle::SubElement element;
    if (qobject_cast<QRadioButton*>(button) != nullptr) {
        element = QStyle::SE_RadioButtonClickRect;
    } else if (qobject_cast<QCheckBox*>(button) != nullptr) {
        element = QStyle::SE_CheckBoxClickRect;
    } else {
        // Push buttons and other plain buttons react anywhere in their box, so their middle is
        // enough.
        return button->rect().center();
    }
    // The middle of the clickable part, in the button's own coordinates as QTest::mouseClick
    // expects.
    return button->style()->subElementRect(element, &option, button).center();
}

// The window is made active first because a control in an inactive window does not report
// hasFocus, which takeFocus and `expect focus` check right after.
void focusOn(QWidget* widget) {
    QWidget* window = widget->window();
    QApplication::setActiveWindow(window);
    widget->setFocus(Qt::MouseFocusReason);
}

// Presses and releases one key where the keyboard focus is, through the window system as
// a real keyboard does: shortcuts, event filters and the focused control all see it.
void press(const Keystroke& stroke) {
    // Keys go to whatever control has the application's focus at this moment, so a handler that
    // moves the focus is followed by the next key.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        fail(QStringLiteral("no control has the keyboard focus"));
    }
    QWindow* window = focus->window()->windowHandle();
    if (window == nullptr) {
        fail(QStringLiteral("%1 is in no shown window").arg(focus->objectName()));
    }
    // Click sends a press and then a release of the same key to the window handle, as the window
    // system would deliver them.
    QTest::sendKeyEvent(QTest::Click, window, stroke.key, stroke.text, stroke.modifiers);
}

}  // namespace

// Each add*Steps call writes entries into handlers_ or expectations_ by word; if two of them
// register the same word, the later assignment replaces the earlier one.
ScenarioRunner::ScenarioRunner(QString scenarioFile, QString shotsFolder)
    : scenarioFile_(std::move(scenarioFile)), shotsFolder_(std::move(shotsFolder)) {
    addSteps();
    addReportSteps();
    addFileSteps();
    addMailSteps();
    addScreenSteps();
}

// holder_ is released before the session, and then events are settled so windows scheduled for
// deletion are gone before main makes the runner of the next file.
ScenarioRunner::~ScenarioRunner() {
    holder_.reset();
    session_.reset();
    settle();
}

// find has already failed when no control has the name, so widget is non-null here; a control of
// another kind fails naming its class, e.g. "Save is a QLabel, not the expected kind of control".
template <typename T>
T* ScenarioRunner::findAs(const QString& name) const {
    QWidget* widget = find(name);
    T* typed = qobject_cast<T*>(widget);
    if (typed == nullptr) {
        fail(QStringLiteral("%1 is a %2, not the expected kind of control")
                 .arg(name, QString::fromLatin1(widget->metaObject()->className())));
    }
    return typed;
}

// The last of the session's open windows, which is also the first one find searches.
QWidget* ScenarioRunner::activeWindow() const {
    if (!session_) {
        fail(QStringLiteral("the program has not been started"));
    }
    const std::vector<ScreenWindow*> open = session_->openWindows();
    if (open.empty()) {
        fail(QStringLiteral("no window is open"));
    }
    return open.back();
}

// The control of that name in the most recently opened window that has one.
QWidget* ScenarioRunner::find(const QString& name) const {
    // A window's own objectName is matched before its children, so a screen's name finds the
    // screen itself; findChild searches the whole tree of children, and when two windows hold the
    // same name the later one in openWindows wins.
    if (!session_) {
        fail(QStringLiteral("the program has not been started"));
    }
    const std::vector<ScreenWindow*> open = session_->openWindows();
    for (auto window = open.rbegin(); window != open.rend(); ++window) {
        if ((*window)->objectName() == name) {
            return *window;
        }
        if (auto* widget = (*window)->findChild<QWidget*>(name)) {
            return widget;
        }
    }
    fail(QStringLiteral("no control named %1 in the open windows").arg(name));
}

QString ScenarioRunner::programPath(const QString& relative) const {
    return folder_.filePath(relative);
}

QString ScenarioRunner::scenarioPath(const QString& relative) const {
    if (relative.isEmpty() || QFileInfo(relative).isAbsolute()) {
        return relative;
    }
    return QFileInfo(scenarioFile_).dir().filePath(relative);
}

// The key the running program opens the file with, once a slot opened the church's key.
QString ScenarioRunner::programFileKey() const {
    // Only once the store holds a church key does its password become the file's key; before that
    // the result is an empty string.
    if (session_ && session_->store().churchKey() != nullptr) {
        return session_->store().password();
    }
    return {};
}

// Reads through a connection of its own, opened with the program's current key and closed on
// return. Cells are joined with | and rows with ;, so rows (1,'a') and (2,'b') give "1|a;2|b", and
// no rows give an empty string. bind is given no values.
QString ScenarioRunner::databaseRows(const QString& sql) const {
    const std::unique_ptr<Connection> connection = folder_.openDatabase(programFileKey());
    Statement statement = connection->prepare(sql);
    statement.bind({});
    QStringList rows;
    while (statement.step()) {
        QStringList cells;
        for (int i = 0; i < statement.columnCount(); ++i) {
            cells << valueText(statement.value(i));
        }
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

// Deferred deletions are delivered explicitly because processEvents outside an event loop does not
// carry out deleteLater. Three rounds cover events posted while handling earlier ones; anything
// posted during the third round stays queued.
void ScenarioRunner::settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Hidden or disabled controls fail before any focus change, as a person could not click into them;
// the focus is then checked so a control that does not take it fails here instead of the text
// landing elsewhere.
void ScenarioRunner::takeFocus(const QString& name) {
    QWidget* widget = find(name);
    if (!widget->isEnabled() || !widget->isVisible()) {
        fail(QStringLiteral("%1 cannot take typing (disabled or hidden)").arg(name));
    }
    focusOn(widget);
    if (!widget->hasFocus()) {
        fail(QStringLiteral("%1 does not take the keyboard focus").arg(name));
    }
}

void ScenarioRunner::addSteps() {
    // The result of remove is not checked, so a folder without a database passes as well.
    handlers_[QStringLiteral("nodb")] = [this](const QStringList&) {
        QFile::remove(folder_.databasePath());
    };
    // start [oldkey]: starts the program. A database with users is first moved to a church
    // key of its own, as their first login would; with oldkey it is left under the key the
    // fixtures are made with, for the program's own move to be seen.
    handlers_[QStringLiteral("start")] = [this](const QStringList& args) {
        // args.value(0) gives an empty string when no word follows, so a plain `start` takes this
        // path; an empty key leaves the folder's key as it was.
        if (args.value(0) != u"oldkey") {
            const QString key = keyDatabaseLikeFirstLogin(folder_.path());
            if (!key.isEmpty()) {
                folder_.setFileKey(key);
            }
        }
        // The session gets the scenario's program folder, the default password, the runner's
        // prompt, which records questions and supplies queued answers, and today's date as its
        // clock.
        session_ = std::make_unique<ProgramSession>(folder_.path(), DataStore::defaultPassword(),
                                                    prompt_, &QDate::currentDate, nullptr);
        // The slot cost is set between construction and start, so start already runs with it.
        session_->store().setSlotCost(SlotCostForTests::lowAnyPassword());
        session_->start();
    };
    // disk free BYTES: from now on the data folder has room for BYTES more bytes; a write
    // that would need more fails as on a full disk. disk fail full|error: every write to
    // the database file fails (full disk, disk error) while its journal is still written,
    // so a save fails as it commits. disk sound: a sound disk with room again.
    handlers_[QStringLiteral("disk")] = [this](const QStringList& args) {
        requireCount(args, 1,
                     QStringLiteral("disk free BYTES | disk fail full|error | disk sound"));
        // One disk is made on the first `disk` step; later steps change that same disk.
        if (!disk_) {
            disk_ = std::make_unique<FaultyDisk>();
            // The program's kept connection reads and writes through the new disk from its
            // next unit of work on.
            if (session_) {
                session_->store().releaseFile();
            }
        }
        const QString how = args.at(0);
        // toLongLong gives 0 for a word that is not a number, so "disk free x" leaves no room at
        // all.
        if (how == u"free" && args.size() >= 2) {
            disk_->setFreeBytes(args.at(1).toLongLong());
        } else if (how == u"fail" && args.size() >= 2 && args.at(1) == u"full") {
            disk_->failDatabaseWrites(SQLITE_FULL);
        } else if (how == u"fail" && args.size() >= 2 && args.at(1) == u"error") {
            disk_->failDatabaseWrites(SQLITE_IOERR_WRITE);
        } else if (how == u"sound") {
            disk_->heal();
        } else {
            fail(QStringLiteral("usage: disk free BYTES | disk fail full|error | disk sound"));
        }
    };
    // The statement runs through a connection of its own, opened with the program's current key; a
    // DbError becomes the step's failure, and other exceptions reach run's catch.
    handlers_[QStringLiteral("sql")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("sql \"STATEMENT\""));
        try {
            folder_.openDatabase(programFileKey())->execute(args.at(0));
        } catch (const DbError& error) {
            fail(QStringLiteral("sql failed: ") + error.description());
        }
    };
    // type [NAME] "text": puts the focus in NAME (a click into it), then types the text key
    // by key wherever the focus is, so a field that moves the focus on passes the rest
    // of the text to the next one. Without NAME it types where the focus already is.
    handlers_[QStringLiteral("type")] = [this](const QStringList& args) {
        // The text is always the last word; with two or more words the first is the control to
        // click into.
        requireCount(args, 1, QStringLiteral("type [NAME] \"text\""));
        if (args.size() >= 2) {
            takeFocus(args.at(0));
        }
        // Each character is turned into a keystroke and pressed where the focus is at that moment,
        // so a field that moves the focus on hands later characters to the next control.
        for (const QString& character : charactersOf(args.last())) {
            press(keystrokeFor(character));
        }
    };
    // paste [NAME] "text": puts the text on the clipboard and pastes it with Ctrl+V in NAME,
    // or where the focus is, as a person pastes what she copied elsewhere.
    handlers_[QStringLiteral("paste")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("paste [NAME] \"text\""));
        // The clipboard is filled before the focus moves, so a control that reacts to gaining
        // focus already sees the new clipboard.
        QGuiApplication::clipboard()->setText(args.last());
        if (args.size() >= 2) {
            takeFocus(args.at(0));
        }
        // Ctrl+V is a fixed name, so the optional returned by keystrokeNamed is used without a
        // check.
        press(*keystrokeNamed(QStringLiteral("Ctrl+V")));
    };
    // key [NAME] KEY: presses one key (Enter, Tab, Up, PageDown, Space, Ctrl+V...) in NAME,
    // or where the focus is.
    handlers_[QStringLiteral("key")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("key [NAME] KEY"));
        // The key is resolved before the focus moves, so an unknown key fails with the focus still
        // where it was.
        const std::optional<Keystroke> stroke = keystrokeNamed(args.last());
        if (!stroke) {
            fail(QStringLiteral("unknown key ") + args.last());
        }
        if (args.size() >= 2) {
            takeFocus(args.at(0));
        }
        press(*stroke);
    };
    // Sets the text directly, with no key events, so per-key handlers and shortcuts do not run;
    // for a QLineEdit this emits textChanged but not textEdited.
    handlers_[QStringLiteral("settext")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("settext NAME \"text\""));
        QWidget* widget = find(args.at(0));
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(args.at(1));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->setEditText(args.at(1));
        } else {
            fail(args.at(0) + QStringLiteral(" takes no text"));
        }
    };
    // Hidden and disabled buttons fail with their own messages, as a person could not press them;
    // otherwise the window is activated and the button clicked at its clickable point.
    handlers_[QStringLiteral("click")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("click NAME"));
        auto* button = findAs<QAbstractButton>(args.at(0));
        if (!button->isVisible()) {
            fail(args.at(0) + QStringLiteral(" is hidden"));
        }
        if (!button->isEnabled()) {
            fail(args.at(0) + QStringLiteral(" is disabled"));
        }
        focusOn(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(button));
    };
    // tab NAME "caption": clicks the tab of that caption in the tab widget NAME.
    handlers_[QStringLiteral("tab")] = [this](const QStringList& args) {
        // Captions are gathered up to the match only for the failure message, which lists every
        // caption when none matches, e.g. "Tabs has no tab "X" (tabs: A|B)".
        requireCount(args, 2, QStringLiteral("tab NAME \"caption\""));
        QTabBar* bar = findAs<QTabWidget>(args.at(0))->tabBar();
        QStringList captions;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == args.at(1)) {
                if (!bar->isTabEnabled(i) || !bar->isVisible()) {
                    fail(
                        QStringLiteral("the tab %1 is disabled or hidden").arg(quoted(args.at(1))));
                }
                // The click goes to the tab bar at the middle of that tab, so the widget switches
                // pages the way a mouse click does.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
            captions << bar->tabText(i);
        }
        fail(QStringLiteral("%1 has no tab %2 (tabs: %3)")
                 .arg(args.at(0), quoted(args.at(1)), captions.join(u'|')));
    };
    // The caption must match an item exactly; the first match is used, so lists that hold the same
    // text twice need `pick`.
    handlers_[QStringLiteral("choose")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("choose NAME \"item\""));
        auto* combo = findAs<QComboBox>(args.at(0));
        if (!combo->isEnabled() || !combo->isVisible()) {
            fail(args.at(0) + QStringLiteral(" is disabled or hidden"));
        }
        const int index = combo->findText(args.at(1), Qt::MatchExactly);
        if (index < 0) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) {
                items << combo->itemText(i);
            }
            fail(QStringLiteral("%1 has no item %2 (items: %3)")
                     .arg(args.at(0), quoted(args.at(1)), items.join(u'|')));
        }
        focusOn(combo);
        // setCurrentIndex alone emits only currentIndexChanged, so activated and textActivated are
        // emitted here to reach code that listens for a person's choice.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
    };
    // Chooses the Nth entry (from 1) of a combo box, for lists that hold the same text twice.
    handlers_[QStringLiteral("pick")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("pick NAME N"));
        auto* combo = findAs<QComboBox>(args.at(0));
        // The entry counts from 1, so "pick Kind 2" selects index 1; a word that is not a number
        // gives 0, then -1, and fails.
        const int index = args.at(1).toInt() - 1;
        if (!combo->isEnabled() || !combo->isVisible() || index < 0 || index >= combo->count()) {
            fail(QStringLiteral("%1 has no entry %2 to pick").arg(args.at(0), args.at(1)));
        }
        focusOn(combo);
        combo->setCurrentIndex(index);
        // Only activated(int) is emitted here, not textActivated.
        emit combo->activated(index);
    };
    // The row counts from 1 and is checked against the top-level rows of the model.
    handlers_[QStringLiteral("row")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("row NAME N"));
        auto* list = findAs<QTreeView>(args.at(0));
        const QAbstractItemModel* rows = list->model();
        const int row = args.at(1).toInt();
        if (row < 1 || row > rows->rowCount()) {
            fail(QStringLiteral("%1 has %2 rows, no row %3")
                     .arg(args.at(0))
                     .arg(rows->rowCount())
                     .arg(row));
        }
        // The row is scrolled into view before its rectangle is measured, so the click lands
        // inside the viewport.
        list->scrollTo(rows->index(row - 1, 0));
        // The row is clicked in the middle of its visible part, whatever columns are hidden.
        QRect rect;
        for (int column = 0; column < rows->columnCount(); ++column) {
            if (!list->isColumnHidden(column)) {
                rect |= list->visualRect(rows->index(row - 1, column));
            }
        }
        // The union of the visible columns' cells is clipped to the viewport, so a row wider than
        // the view is still clicked on a visible point.
        rect &= list->viewport()->rect();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // The column counts from 0, unlike `row`; it is clicked in the middle of its section, e.g. a
    // section at 100 and 80 wide is clicked at x 140, halfway down the header.
    handlers_[QStringLiteral("header")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("header NAME C"));
        auto* list = findAs<QTreeView>(args.at(0));
        const int column = args.at(1).toInt();
        QHeaderView* header = list->header();
        if (column < 0 || column >= header->count()) {
            fail(QStringLiteral("%1 has no column %2").arg(args.at(0)).arg(column));
        }
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // The date must parse in the dd/MM/yyyy form; a date that does not exist, such as 31/02/2024,
    // fails. It is then set directly on the picker with no typing.
    handlers_[QStringLiteral("date")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("date NAME dd/mm/yyyy"));
        auto* picker = findAs<QDateEdit>(args.at(0));
        const QDate date = QDate::fromString(args.at(1), QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid()) {
            fail(QStringLiteral("not a date: ") + args.at(1));
        }
        focusOn(picker);
        picker->setDate(date);
    };
    // answer BUTTON: the next question is answered with that button; answer Enter: with
    // the button the question starts on, as a person's Enter key answers it.
    handlers_[QStringLiteral("answer")] = [this](const QStringList& args) {
        // "enter" in any case queues the question's starting button; any other word must be an
        // answer answerNamed knows.
        requireCount(args, 1, QStringLiteral("answer \"BUTTON\"|Enter"));
        if (args.at(0).compare(u"enter", Qt::CaseInsensitive) == 0) {
            prompt_.queueEnter();
        } else {
            prompt_.queueAnswer(answerNamed(args.at(0)));
        }
    };
    // {program} is expanded before scenarioPath, so the resulting absolute path is kept as is,
    // while other relative paths are taken from the scenario file's folder.
    handlers_[QStringLiteral("file")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("file \"PATH\""));
        // {program} stands for the scenario's program folder (files made by writefile).
        QString path = args.at(0);
        path.replace(QStringLiteral("{program}"), folder_.path());
        prompt_.queueFile(scenarioPath(path));
    };
    // The file lands under the program folder; missing parent folders are made, earlier content is
    // replaced, and the text is written as UTF-8.
    handlers_[QStringLiteral("writefile")] = [this](const QStringList& args) {
        requireCount(args, 2, QStringLiteral("writefile \"PATH\" \"TEXT\""));
        const QString path = programPath(args.at(0));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(args.at(1).toUtf8()) < 0) {
            fail(QStringLiteral("cannot write ") + path);
        }
    };
    // shot FILE.png [LIST]: a picture of the window; with the name of a drop-down list, the
    // list is opened and drawn over the window where it shows.
    handlers_[QStringLiteral("shot")] = [this](const QStringList& args) {
        // Only one or two words are accepted: the picture's file name and optionally a drop-down
        // list.
        if (args.isEmpty() || args.size() > 2) {
            fail(QStringLiteral("usage: shot FILE.png [LIST]"));
        }
        QDir().mkpath(shotsFolder_);
        QWidget* window = activeWindow();
        // The picture shows the active window, the last open one, whatever control the step names.
        QPixmap picture = window->grab();
        if (args.size() == 2) {
            auto* box = findAs<QComboBox>(args.at(1));
            // The list is opened and events settled so the popup is laid out and placed before it
            // is measured and grabbed.
            box->showPopup();
            settle();
            QWidget* popup = box->view()->window();
            const QPoint at = window->mapFromGlobal(popup->mapToGlobal(QPoint()));
            // The canvas covers both window and popup, e.g. a 400x300 window and a 200x100 popup
            // at (10,280) give 400x380; dark gray fills what neither covers.
            const QRect whole = picture.rect().united(QRect(at, popup->size()));
            QPixmap canvas(whole.size());
            canvas.fill(Qt::darkGray);
            QPainter painter(&canvas);
            // Drawing at minus the top-left corner shifts the window down or right when the popup
            // reaches above or left of it.
            painter.drawPixmap(-whole.topLeft(), picture);
            painter.drawPixmap(at - whole.topLeft(), popup->grab());
            painter.end();
            // The list is closed and events settled so later steps find the window as it was.
            box->hidePopup();
            settle();
            picture = canvas;
        }
        if (!picture.save(QDir(shotsFolder_).filePath(args.at(0)))) {
            fail(QStringLiteral("cannot save the picture ") + args.at(0));
        }
    };
    // abort: stops the runner the way a failed assertion inside Qt does. Only the runner's
    // own test of its crash report uses it.
    handlers_[QStringLiteral("abort")] = [](const QStringList&) {
        // qFatal aborts the process; the crash report main installs reports it as this step's
        // failure at the place run set with setCrashPlace.
        qFatal("abort step: the runner stops here on purpose");
    };
    // close() sends the window a close event, so the window's own handling of closing, including
    // any question it asks, runs as for its close button.
    handlers_[QStringLiteral("close")] = [this](const QStringList&) { activeWindow()->close(); };
    // Opens a screen the way the program opens its register screens, for screens whose own
    // way in is not reachable from the scenario.
    handlers_[QStringLiteral("open")] = [this](const QStringList& args) {
        // The screen is opened first and then looked up by the same name, so an unknown name fails
        // only after openScreen has been asked for it.
        requireCount(args, 1, QStringLiteral("open SCREEN"));
        if (!session_) {
            fail(QStringLiteral("the program has not been started"));
        }
        session_->openScreen(args.at(0));
        if (session_->window(args.at(0)) == nullptr) {
            fail(QStringLiteral("no screen named ") + args.at(0));
        }
    };
    handlers_[QStringLiteral("expect")] = [this](const QStringList& args) {
        requireCount(args, 1, QStringLiteral("expect WHAT ..."));
        const QString what = args.at(0);
        // Words registered by the other add*Steps methods are looked up before the built-in words
        // below, so one registered there takes precedence over a built-in word of the same name;
        // its handler gets the words after WHAT.
        if (const auto extra = expectations_.find(what); extra != expectations_.end()) {
            extra->second(args.mid(1));
            return;
        }
        // The oldest pending message is taken and removed, so successive `expect message` steps
        // check messages in the order they were shown. The second word is the text unless it is
        // icon, default or title, e.g. `expect message "Salvo" title "Aviso" default Sim`.
        if (what == u"message") {
            if (prompt_.pending().empty()) {
                fail(args.size() > 1 ? QStringLiteral("expected message %1, but none came")
                                           .arg(quoted(args.at(1)))
                                     : QStringLiteral("expected a message, but none came"));
            }
            const ShownMessage shown = prompt_.takeOldest();
            for (qsizetype i = 1; i < args.size(); ++i) {
                if (args.at(i) == u"icon" && i + 1 < args.size()) {
                    const QString icon = args.at(++i);
                    if (describe(shown.icon) != icon) {
                        fail(QStringLiteral("message %1 has icon %2, expected %3")
                                 .arg(quoted(shown.text), describe(shown.icon), icon));
                    }
                } else if (args.at(i) == u"default" && i + 1 < args.size()) {
                    const QString expected = args.at(++i);
                    // An OK-only message reads as OK; otherwise Sim when it starts on Yes and Não
                    // for any other starting answer.
                    const QString found =
                        shown.buttons == MessageButtons::Ok
                            ? QStringLiteral("OK")
                            : (shown.defaultAnswer == MessageAnswer::Yes ? QStringLiteral("Sim")
                                                                         : QStringLiteral("Não"));
                    if (found != expected) {
                        fail(QStringLiteral("message %1 starts on %2, expected %3")
                                 .arg(quoted(shown.text), found, expected));
                    }
                } else if (args.at(i) == u"title" && i + 1 < args.size()) {
                    const QString title = args.at(++i);
                    if (shown.title != title) {
                        fail(QStringLiteral("message %1 has title %2, expected %3")
                                 .arg(quoted(shown.text), quoted(shown.title), quoted(title)));
                    }
                } else if (i == 1) {
                    // {program} stands for the program folder the scenario runs in.
                    QString expected = args.at(1);
                    expected.replace(QStringLiteral("{program}"), folder_.path());
                    if (shown.text != expected) {
                        fail(QStringLiteral("expected message %1, found %2")
                                 .arg(quoted(expected), quoted(shown.text)));
                    }
                } else {
                    fail(QStringLiteral("unknown word in expect message: ") + args.at(i));
                }
            }
            return;
        }
        // Only looks at the pending messages without taking any.
        if (what == u"no" && args.size() >= 2 && args.at(1) == u"message") {
            if (!prompt_.pending().empty()) {
                fail(QStringLiteral("expected no message, found %1")
                         .arg(quoted(prompt_.pending().front().text)));
            }
            return;
        }
        if (what == u"savedialog") {
            requireCount(args, 3, QStringLiteral("expect savedialog \"FOLDER\" \"NAME\""));
            // {program} and {documents} stand for their folders.
            const auto expand = [this](QString text) {
                text.replace(QStringLiteral("{program}"), folder_.path());
                text.replace(QStringLiteral("{documents}"), documentsFolder());
                return text;
            };
            if (prompt_.fileDialogs().empty()) {
                fail(QStringLiteral("expected a file dialog, but none was shown"));
            }
            // Only the most recent file dialog is checked.
            const FileDialogRequest& shown = prompt_.fileDialogs().back();
            // The folders are compared as QDir objects, so paths that differ only in separators or
            // . parts still match.
            if (QDir(shown.startFolder) != QDir(expand(args.at(1))) ||
                shown.suggestedName != expand(args.at(2))) {
                fail(QStringLiteral("the dialog offered %1 in %2, expected %3 in %4")
                         .arg(quoted(shown.suggestedName), quoted(shown.startFolder),
                              quoted(expand(args.at(2))), quoted(expand(args.at(1)))));
            }
            return;
        }
        // The path is taken from the program folder.
        if (what == u"no" && args.size() >= 3 && args.at(1) == u"file") {
            if (QFileInfo::exists(programPath(args.at(2)))) {
                fail(QStringLiteral("expected no file %1, but it exists").arg(args.at(2)));
            }
            return;
        }
        if (what == u"ended") {
            // A program that was never started fails as well.
            if (!session_ || !session_->ended()) {
                fail(QStringLiteral("expected the program to have ended, but it runs"));
            }
            return;
        }
        if (what == u"screen") {
            requireCount(args, 2, QStringLiteral("expect screen NAME"));
            const QString active = activeWindow()->objectName();
            if (active != args.at(1)) {
                fail(QStringLiteral("expected screen %1, found %2").arg(args.at(1), active));
            }
            return;
        }
        if (what == u"help") {
            requireCount(args, 2, QStringLiteral("expect help PAGE|closed"));
            QString shown = QStringLiteral("closed");
            // If several help windows are visible, the last one among the top-level widgets gives
            // the page; none visible reads as "closed".
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* help = qobject_cast<HelpWindow*>(widget);
                if (help != nullptr && help->isVisible()) {
                    shown = help->currentPage();
                }
            }
            if (shown != args.at(1)) {
                fail(QStringLiteral("expected the manual %1, found %2").arg(args.at(1), shown));
            }
            return;
        }
        if (what == u"focus") {
            requireCount(args, 2, QStringLiteral("expect focus NAME"));
            // find fails first when no open window holds the name; the message then names where
            // the focus actually is.
            if (!find(args.at(1))->hasFocus()) {
                QWidget* focus = QApplication::focusWidget();
                fail(QStringLiteral("expected the focus in %1, found it in %2")
                         .arg(args.at(1),
                              focus == nullptr ? QStringLiteral("nothing") : focus->objectName()));
            }
            return;
        }
        if (what == u"text") {
            requireCount(args, 3, QStringLiteral("expect text NAME \"TEXT\""));
            const QString found = widgetText(find(args.at(1)));
            if (found != args.at(2)) {
                fail(QStringLiteral("%1 shows %2, expected %3")
                         .arg(args.at(1), quoted(found), quoted(args.at(2))));
            }
            return;
        }
        if (what == u"tooltip") {
            requireCount(args, 3, QStringLiteral("expect tooltip NAME \"TEXT\""));
            const QString found = find(args.at(1))->toolTip();
            if (found != args.at(2)) {
                fail(QStringLiteral("%1 has the tooltip %2, expected %3")
                         .arg(args.at(1), quoted(found), quoted(args.at(2))));
            }
            return;
        }
        // enabled and disabled, visible and hidden, checked and unchecked are each a pair of
        // opposites; only buttons can be checked.
        static const QStringList states{QStringLiteral("enabled"), QStringLiteral("disabled"),
                                        QStringLiteral("visible"), QStringLiteral("hidden"),
                                        QStringLiteral("checked"), QStringLiteral("unchecked")};
        if (states.contains(what)) {
            requireCount(args, 2, QStringLiteral("expect STATE NAME"));
            QWidget* widget = find(args.at(1));
            bool holds = false;
            if (what == u"enabled" || what == u"disabled") {
                holds = widget->isEnabled() == (what == u"enabled");
            } else if (what == u"visible" || what == u"hidden") {
                holds = widget->isVisible() == (what == u"visible");
            } else {
                auto* button = qobject_cast<QAbstractButton*>(widget);
                if (button == nullptr) {
                    fail(args.at(1) + QStringLiteral(" cannot be checked"));
                }
                holds = button->isChecked() == (what == u"checked");
            }
            if (!holds) {
                fail(QStringLiteral("expected %1 to be %2, but it is not").arg(args.at(1), what));
            }
            return;
        }
        // The items are joined with |, e.g. "A|B|C"; an empty list reads as an empty string.
        if (what == u"items") {
            requireCount(args, 3, QStringLiteral("expect items NAME \"a|b\""));
            auto* combo = findAs<QComboBox>(args.at(1));
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) {
                items << combo->itemText(i);
            }
            if (items.join(u'|') != args.at(2)) {
                fail(QStringLiteral("%1 lists %2, expected %3")
                         .arg(args.at(1), quoted(items.join(u'|')), quoted(args.at(2))));
            }
            return;
        }
        if (what == u"rows") {
            requireCount(args, 3, QStringLiteral("expect rows NAME N"));
            // Only the model's top-level rows are counted.
            const int count = findAs<QTreeView>(args.at(1))->model()->rowCount();
            if (count != args.at(2).toInt()) {
                fail(QStringLiteral("%1 has %2 rows, expected %3")
                         .arg(args.at(1))
                         .arg(count)
                         .arg(args.at(2)));
            }
            return;
        }
        if (what == u"columns") {
            requireCount(args, 3, QStringLiteral("expect columns NAME N"));
            const int count = findAs<QTreeView>(args.at(1))->model()->columnCount();
            if (count != args.at(2).toInt()) {
                fail(QStringLiteral("%1 has %2 columns, expected %3")
                         .arg(args.at(1))
                         .arg(count)
                         .arg(args.at(2)));
            }
            return;
        }
        if (what == u"cell") {
            requireCount(args, 5, QStringLiteral("expect cell NAME ROW COL \"TEXT\""));
            const QAbstractItemModel* rows = findAs<QTreeView>(args.at(1))->model();
            // The row counts from 1 and the column from 0; a column outside the model gives an
            // invalid index whose data converts to an empty string.
            const int row = args.at(2).toInt() - 1;
            if (row < 0 || row >= rows->rowCount()) {
                fail(QStringLiteral("%1 has no row %2").arg(args.at(1), args.at(2)));
            }
            const QString found = rows->index(row, args.at(3).toInt()).data().toString();
            if (found != args.at(4)) {
                fail(QStringLiteral("%1 row %2 column %3 shows %4, expected %5")
                         .arg(args.at(1), args.at(2), args.at(3), quoted(found),
                              quoted(args.at(4))));
            }
            return;
        }
        if (what == u"header") {
            requireCount(args, 4, QStringLiteral("expect header NAME C \"TEXT\""));
            // The column counts from 0 and its display caption is read from the model.
            const QString found = findAs<QTreeView>(args.at(1))
                                      ->model()
                                      ->headerData(args.at(2).toInt(), Qt::Horizontal)
                                      .toString();
            if (found != args.at(3)) {
                fail(QStringLiteral("%1 column %2 is captioned %3, expected %4")
                         .arg(args.at(1), args.at(2), quoted(found), quoted(args.at(3))));
            }
            return;
        }
        if (what == u"db") {
            requireCount(args, 3, QStringLiteral("expect db \"SELECT\" \"ROWS\""));
            QString found;
            try {
                // The query's result is compared in databaseRows' form, e.g. "1|a;2|b".
                found = databaseRows(args.at(1));
            } catch (const DbError& error) {
                fail(QStringLiteral("query failed: ") + error.description());
            }
            if (found != args.at(2)) {
                fail(QStringLiteral("%1 gave %2, expected %3")
                         .arg(args.at(1), quoted(found), quoted(args.at(2))));
            }
            return;
        }
        if (what == u"file") {
            requireCount(
                args, 2,
                QStringLiteral("expect file \"PATH\" [same-as \"PATH2\" | contains \"TEXT\"...]"));
            const QString path = programPath(args.at(1));
            QFile file(path);
            // Opening also serves as the check that the file exists; with PATH alone nothing more
            // is checked.
            if (!file.open(QIODevice::ReadOnly)) {
                fail(QStringLiteral("expected file %1, but there is none").arg(args.at(1)));
            }
            // Every text must appear somewhere in the file read as UTF-8, in any order, unlike
            // `expect pdf`, which keeps the order.
            if (args.size() >= 4 && args.at(2) == u"contains") {
                const QString text = QString::fromUtf8(file.readAll());
                for (const QString& part : args.mid(3)) {
                    if (!text.contains(part)) {
                        fail(QStringLiteral("%1 does not hold %2").arg(args.at(1), quoted(part)));
                    }
                }
                return;
            }
            if (args.size() >= 4 && args.at(2) == u"same-as") {
                QFile other(programPath(args.at(3)));
                if (!other.open(QIODevice::ReadOnly)) {
                    fail(QStringLiteral("no file %1 to compare with").arg(args.at(3)));
                }
                // The two files are compared byte for byte.
                if (file.readAll() != other.readAll()) {
                    fail(QStringLiteral("%1 differs from %2").arg(args.at(1), args.at(3)));
                }
            }
            return;
        }
        fail(QStringLiteral("unknown expectation: ") + what);
    };
}

void ScenarioRunner::runStep(const ScenarioStep& step) {
    // The first word names the step; the rest are its arguments.
    const QString verb = step.words.first();
    const auto handler = handlers_.find(verb);
    if (handler == handlers_.end()) {
        fail(QStringLiteral("unknown step: ") + verb);
    }
    QStringList args = step.words.mid(1);
    for (QString& arg : args) {
        // Every {kept:NAME} in any argument is replaced by the value kept under that name, e.g.
        // "{kept:code}" becomes the kept code.
        for (const auto& [name, value] : kept_) {
            arg.replace(QStringLiteral("{kept:%1}").arg(name), value);
        }
    }
    handler->second(args);
    // Events are settled before the faults are checked, so a fault raised while the step's events
    // ran is charged to this step.
    settle();
    if (!prompt_.faults().isEmpty()) {
        // Only the first recorded fault is reported; the faults are cleared first so they are not
        // reported again at a later step.
        const QString fault = prompt_.faults().first();
        prompt_.clearFaults();
        fail(fault);
    }
}

// Reads the steps of a scenario file; `include "FILE"` (relative to the including file)
// puts the steps of another file in its place, so scenarios can share a run of steps.
bool ScenarioRunner::readSteps(const QString& path, std::vector<ScenarioStep>& steps, int depth) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure_ = path + QStringLiteral(":0: cannot read the scenario file");
        return false;
    }
    std::vector<ScenarioStep> read;
    QString error;
    if (!parseScenario(QString::fromUtf8(file.readAll()), read, error)) {
        failure_ = path + u':' + error;
        return false;
    }
    for (ScenarioStep& step : read) {
        // Each step records the file it came from, so a failure in included steps names the
        // included file.
        step.file = path;
        if (step.words.first() != u"include") {
            steps.push_back(std::move(step));
            continue;
        }
        // The top file is depth 0 and each include adds one, so four levels of included files are
        // allowed and a fifth fails; this also ends a file that includes itself.
        if (step.words.size() != 2 || depth >= 4) {
            failure_ =
                QStringLiteral("%1:%2: include \"FILE\" (at most 4 deep)").arg(path).arg(step.line);
            return false;
        }
        // The included path is taken from the including file's folder, and its steps go in where
        // the include stood.
        if (!readSteps(QFileInfo(path).dir().filePath(step.words.at(1)), steps, depth + 1)) {
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::run() {
    std::vector<ScenarioStep> steps;
    // Every file is read before any step runs, so a parse error anywhere fails before the program
    // starts.
    if (!readSteps(scenarioFile_, steps, 0)) {
        return false;
    }
    int lastLine = 0;
    QString lastFile = scenarioFile_;
    for (const ScenarioStep& step : steps) {
        lastLine = step.line;
        lastFile = step.file;
        // The crash place is set before each step so a crash or abort inside it is reported with
        // this file and line.
        setCrashPlace(step.file, step.line);
        try {
            runStep(step);
        } catch (const StepFailure& failure) {
            failure_ = QStringLiteral("%1:%2: %3").arg(step.file).arg(step.line).arg(failure.what);
            return false;
        } catch (const std::exception& exception) {
            failure_ = QStringLiteral("%1:%2: %3")
                           .arg(step.file)
                           .arg(step.line)
                           .arg(QString::fromUtf8(exception.what()));
            return false;
        } catch (...) {
            failure_ = QStringLiteral("%1:%2: the step threw an unknown exception")
                           .arg(step.file)
                           .arg(step.line);
            return false;
        }
    }
    if (prompt_.answersLeft()) {
        failure_ = QStringLiteral("%1:%2: queued answers or files were never asked for")
                       .arg(lastFile)
                       .arg(lastLine);
        return false;
    }
    return true;
}

}  // namespace velorina::testing
