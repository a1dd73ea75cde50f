#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>
#include <map>

class QComboBox;
class QGridLayout;
class QLayout;
class QGroupBox;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace velorina {

class RowList;

// The pieces the report console's kinds are built of.
QComboBox* filterCombo(QWidget* parent, const QString& name);
// A preview list whose first column (the record's code) and the given columns are hidden.
RowList* previewList(QWidget* parent, const QString& name, int columns,
                     std::initializer_list<int> hidden);
// A titled box for one kind's filters, laid out at its top.
QGroupBox* filterBox(QWidget* parent, const QString& title, QLayout* filters);

// The report kinds: a column of selection buttons, each with its "Imprimir" beside it, and
// a stack of filter pages of which the chosen kind's shows. Every page takes the room of the
// largest, so choosing a kind moves nothing.
class ReportKinds : public QObject {
  public:
    explicit ReportKinds(QWidget* console);

    // A kind; its filters (none when null) show when its selection button is clicked. Kinds
    // can share a page.
    void addKind(QPushButton* select, QPushButton* print, QWidget* filters);

    QWidget* column() const { return column_; }
    QStackedWidget* pages() const { return pages_; }

  private:
    void choose(QPushButton* select, QWidget* filters);

    QWidget* column_;
    QGridLayout* grid_;
    QStackedWidget* pages_;
    std::map<QPushButton*, QWidget*> kinds_;
};

}  // namespace velorina
