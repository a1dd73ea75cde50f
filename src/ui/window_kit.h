#pragma once

#include <QSize>
#include <QString>

#include "registers/typed_date.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace velorina {

class DateInput;
class RowList;

// Small builders for the named controls every window lays out.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption,
                         const QString& tooltip = QString());
QLineEdit* namedLineEdit(QWidget* parent, const QString& name, bool password = false);
QComboBox* namedCombo(QWidget* parent, const QString& name, bool editable);
QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text = QString());
QRadioButton* namedOption(QWidget* parent, const QString& name, const QString& caption);
RowList* namedList(QWidget* parent, const QString& name, int columns);
// A date field showing dd/MM/yyyy, typed digit by digit or chosen on a calendar; caption
// is how its messages name it. It may show no date.
DateInput* namedDatePicker(QWidget* parent, const QString& name, const QString& caption,
                           DateRange range = DateRange::anyDay());
QGroupBox* namedGroup(QWidget* parent, const QString& name, const QString& title);
QFrame* namedFrame(QWidget* parent, const QString& name);

// A bold, centred label points larger than the window's font (titles, the church name).
QLabel* emphasisedLabel(QWidget* parent, const QString& text, int extraPoints);

// The title row of the login and the main menu: the program's icon beside its name.
QWidget* programHeading(QWidget* parent, const QString& text);

// Gives a window the given size, or as much of it as the screen's free area holds once a
// title bar and borders are allowed for, and places it in the middle of that area.
void placeOnScreen(QWidget* window, QSize size);

// Before a screen's window first shows: moves its contents into an area that scrolls when
// the window is smaller than they need, then gives it the size it asked for (the size set
// with resize(), else what its controls want) within the screen, centred.
void fitToScreen(QWidget* window);

// The control keeps its room while hidden, so showing or hiding it moves nothing around it.
void keepPlaceWhenHidden(QWidget* control);
// Every control on the panel keeps its room while hidden, so showing or hiding one moves
// nothing around it.
void keepPlacesWhenHidden(QWidget* panel);

}  // namespace velorina
