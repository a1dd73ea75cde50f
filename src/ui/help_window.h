#pragma once

#include <QDialog>

class QTextBrowser;

namespace velorina {

// The program's manual, one page per screen, in a window of its own: links between pages,
// "Início" back to the index, "Voltar" to the page seen before, "Fechar" (or Esc).
class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    // page: a page of the manual, e.g. "membros.md".
    HelpWindow(const QString& page, QWidget* parent);

    void showPage(const QString& page);
    // The page shown, e.g. "membros.md".
    QString currentPage() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Shows every picture of the page at most as wide as the window's reading column.
    void fitPictures();

    QTextBrowser* browser_;
};

// Opens the manual at the page of the window where F1 was pressed, on every window of the
// program. Installed once on the application by the session that owns it.
class HelpKey : public QObject {
    Q_OBJECT
  public:
    explicit HelpKey(QObject* parent);

    // Opens the manual over window, at that window's page.
    static HelpWindow* openFor(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace velorina
