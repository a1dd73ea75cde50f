// Scenario steps about the screen the windows open on:
//
//   screen WIDTHxHEIGHT [scrolling|vertical]
//                                  the scenario runs on a screen of that size (the runner
//                                  makes its offscreen screen so before the program starts;
//                                  the step checks it got it); with "scrolling", windows
//                                  may scroll on it, with "vertical" only up and down
//   expect fits WIDTHxHEIGHT       the frontmost window lies whole inside the screen, title
//                                  bar included, and every control shows without scrolling
//   expect fits WIDTHxHEIGHT scrolling
//                                  the same, but controls may sit in a part of the window
//                                  that scrolls
//   expect fits WIDTHxHEIGHT vertical
//                                  the same, but the window may scroll only up and down:
//                                  every control is reachable without sideways scrolling
//   expect fits                    the same, for the screen the "screen" step named
//   expect dropdown NAME whole     the drop-down list NAME opens showing its entries at their
//                                  full height (all of them, or as many as it shows at
//                                  once), and closes again
//   remember NAME...               notes where the controls are in their window
//   expect unmoved NAME...         the controls are where "remember" noted them
#include "scenario_screen.h"
#include "scenario_runner.h"
#include "scenario_script.h"

#include "ui/program_session.h"
#include "ui/screen_window.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace velorina::testing {
namespace {

// The offscreen platform draws no title bar; a window is taken to have one this high.
constexpr int kTitleBarHeight = 36;

QString sizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString rectText(const QRect& rect) {
    return QStringLiteral("%1x%2 at (%3, %4)")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

QString describe(const QWidget* widget) {
    const QString name = widget->objectName();
    return name.isEmpty()
               ? QStringLiteral("a %1").arg(QString::fromLatin1(widget->metaObject()->className()))
               : name;
}

// The control named for a failure: the widget itself or its nearest named parent.
QString describeControl(const QWidget* widget) {
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(u"qt_")) {
            return at == widget ? describe(at)
                                : QStringLiteral("%1 (in %2)").arg(describe(widget), describe(at));
        }
    }
    return describe(widget);
}

// Content that scrolls: the widget sits in the moving part of a scroll area.
bool scrolls(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr) {
        return false;
    }
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area != nullptr && area->viewport() == parent;
}

// How far a window may scroll to show its controls.
enum class Scrolling { None, Vertical, Both };

Scrolling scrollingNamed(const QString& word) {
    return word == u"scrolling"  ? Scrolling::Both
           : word == u"vertical" ? Scrolling::Vertical
                                 : Scrolling::None;
}

// Every shown control lies inside the part of its parent it is drawn in; in a scroll area's
// moving part it may reach further when the window is allowed to scroll, and only
// downwards when it may scroll only up and down.
void checkControls(const QWidget* window, Scrolling allowed) {
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (const QWidget* control : controls) {
        if (control->isWindow() || !control->isVisible()) {
            continue;
        }
        if (const auto* area = qobject_cast<const QScrollArea*>(control); area != nullptr) {
            const bool sideways = area->horizontalScrollBar()->maximum() > 0;
            const bool upAndDown = area->verticalScrollBar()->maximum() > 0;
            if ((allowed == Scrolling::None && (sideways || upAndDown)) ||
                (allowed == Scrolling::Vertical && sideways)) {
                fail(QStringLiteral("%1 shows only part of its controls (%2 of %3): the window "
                                    "has to scroll%4")
                         .arg(describeControl(control), sizeText(area->viewport()->size()),
                              sizeText(area->widget()->size()),
                              sideways ? QStringLiteral(" sideways") : QString()));
            }
        }
        if (scrolls(control)) {
            continue;
        }
        const QRect room = control->parentWidget()->rect();
        if (!room.contains(control->geometry())) {
            fail(QStringLiteral("%1 (%2) reaches outside %3 (%4)")
                     .arg(describeControl(control), rectText(control->geometry()),
                          describeControl(control->parentWidget()), sizeText(room.size())));
        }
    }
}

}  // namespace

QSize parseScreenSize(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{3,5})x(\\d{3,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

QSize screenAskedFor(const QStringList& files) {
    for (const QString& path : files) {
        QFile file(path);
        std::vector<ScenarioStep> steps;
        QString error;
        if (!file.open(QIODevice::ReadOnly) ||
            !parseScenario(QString::fromUtf8(file.readAll()), steps, error)) {
            continue;
        }
        for (const ScenarioStep& step : steps) {
            if (step.words.size() >= 2 && step.words.at(0) == u"screen") {
                return parseScreenSize(step.words.at(1));
            }
        }
    }
    return {};
}

bool prepareOffscreenScreen(QSize size, const QString& folder) {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!size.isValid() || (!platform.isEmpty() && platform != u"offscreen")) {
        return true;
    }
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("Tela")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), size.width()},
                             {QStringLiteral("height"), size.height()},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1}};
    const QJsonObject configuration{{QStringLiteral("screens"), QJsonArray{screen}}};
    const QString path = folder + QStringLiteral("/offscreen-screen.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(configuration).toJson()) < 0) {
        return false;
    }
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(path).toLocal8Bit());
    return true;
}

QWidget* ScenarioRunner::frontWindow() const {
    // A report preview is modal over the whole program, a register over the menu.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal->isVisible()) {
        return modal;
    }
    return activeWindow();
}

void ScenarioRunner::addScreenSteps() {
    const auto screenOf = [](const QStringList& args, const QString& usage) {
        if (args.isEmpty()) {
            fail(QStringLiteral("usage: ") + usage);
        }
        const QSize asked = parseScreenSize(args.at(0));
        if (args.size() > 2 ||
            (args.size() == 2 && args.at(1) != u"scrolling" && args.at(1) != u"vertical")) {
            fail(QStringLiteral("usage: ") + usage);
        }
        if (!asked.isValid()) {
            fail(QStringLiteral("not a screen size: %1 (write it as 1366x768)").arg(args.at(0)));
        }
        const QSize found = QGuiApplication::primaryScreen()->geometry().size();
        if (found != asked) {
            fail(QStringLiteral("the screen is %1, not %2 (the runner sets the size a "
                                "scenario's screen step names when it runs that file alone)")
                     .arg(sizeText(found), sizeText(asked)));
        }
        return args.size() == 2 ? args.at(1) : QString();
    };
    handlers_[QStringLiteral("screen")] = [this, screenOf](const QStringList& args) {
        fitsScrolling_ = screenOf(args, QStringLiteral("screen WIDTHxHEIGHT [scrolling|vertical]"));
        fitsScreen_ = parseScreenSize(args.at(0));
    };
    expectations_[QStringLiteral("fits")] = [this, screenOf](const QStringList& given) {
        QStringList args = given;
        if (args.isEmpty() && fitsScreen_.isValid()) {
            args << sizeText(fitsScreen_);
            if (!fitsScrolling_.isEmpty()) {
                args << fitsScrolling_;
            }
        }
        const Scrolling allowed = scrollingNamed(
            screenOf(args, QStringLiteral("expect fits [WIDTHxHEIGHT [scrolling|vertical]]")));
        QWidget* window = frontWindow();
        const QRect inner = window->geometry();
        QRect frame = window->frameGeometry();
        frame.setTop(std::min(frame.top(), inner.top() - kTitleBarHeight));
        const QRect available = window->screen()->availableGeometry();
        if (!available.contains(frame)) {
            fail(QStringLiteral("%1 with its title bar is %2, outside the screen's %3")
                     .arg(describe(window), rectText(frame), rectText(available)));
        }
        const QSize least = window->minimumSizeHint();
        if (inner.width() < least.width() || inner.height() < least.height()) {
            fail(QStringLiteral("%1 is %2, smaller than its controls need (%3)")
                     .arg(describe(window), sizeText(inner.size()), sizeText(least)));
        }
        checkControls(window, allowed);
    };
    expectations_[QStringLiteral("dropdown")] = [this](const QStringList& args) {
        if (args.size() != 2 || args.at(1) != u"whole") {
            fail(QStringLiteral("usage: expect dropdown NAME whole"));
        }
        auto* box = findAs<QComboBox>(args.at(0));
        if (box->count() == 0) {
            fail(args.at(0) + QStringLiteral(" has no entries to show"));
        }
        box->showPopup();
        settle();
        QAbstractItemView* view = box->view();
        const bool open = view->isVisible();
        const int shown = view->viewport()->height();
        const int rows = std::min(box->count(), box->maxVisibleItems());
        int needed = 0;
        int cut = -1;
        for (int row = 0; row < rows; ++row) {
            const int height =
                view->visualRect(box->model()->index(row, box->modelColumn())).height();
            needed += height;
            if (cut < 0 && (height < view->fontMetrics().height() || needed > shown)) {
                cut = row;
            }
        }
        box->hidePopup();
        settle();
        if (!open) {
            fail(args.at(0) + QStringLiteral(" did not open its list"));
        }
        if (cut >= 0) {
            fail(QStringLiteral("%1 opens %2 high: its entry %3 of %4 does not show whole")
                     .arg(args.at(0))
                     .arg(shown)
                     .arg(cut + 1)
                     .arg(rows));
        }
    };
    const auto placeOf = [this](const QString& name) {
        QWidget* control = find(name);
        return QRect(control->mapTo(control->window(), QPoint()), control->size());
    };
    handlers_[QStringLiteral("remember")] = [this, placeOf](const QStringList& args) {
        if (args.isEmpty()) {
            fail(QStringLiteral("usage: remember NAME..."));
        }
        for (const QString& name : args) {
            places_[name] = placeOf(name);
        }
    };
    expectations_[QStringLiteral("unmoved")] = [this, placeOf](const QStringList& args) {
        for (const QString& name : args) {
            const auto noted = places_.find(name);
            if (noted == places_.end()) {
                fail(QStringLiteral("%1 was not remembered").arg(name));
            }
            const QRect now = placeOf(name);
            if (now != noted->second) {
                fail(QStringLiteral("%1 moved from %2 to %3")
                         .arg(name, rectText(noted->second), rectText(now)));
            }
        }
    };
}

}  // namespace velorina::testing
