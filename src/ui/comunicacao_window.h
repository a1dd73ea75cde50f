#pragma once

#include "ui/screen_window.h"

#include <memory>

class QProgressDialog;

namespace velorina {

class UsrComunicacao;

// "Comunicação": the list and its members on the left, the wording and its preview on the
// right, the church's e-mail account and the send log below, the sending buttons at the
// foot. E-mails are sent with a progress window whose "Cancelar" stops after the message
// being sent; WhatsApp chats open in the default browser.
class ComunicacaoWindow : public ScreenWindow {
    Q_OBJECT
  public:
    ComunicacaoWindow(ProgramSession& session, QWidget* parent);
    ~ComunicacaoWindow() override;
    void load() override;

  private:
    UsrComunicacao& logic();
    void layOut();
    void wireEvents();
    bool showProgress(int done, int total, const QString& name);

    std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace velorina
