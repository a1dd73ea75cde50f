#pragma once

#include "app/screen.h"
#include "communication/audience.h"
#include "communication/email_campaign.h"
#include "communication/message_wording.h"
#include "registers/member_choice.h"
#include "reports/label_layout.h"

#include <QUrl>

#include <functional>
#include <set>

namespace velorina {

// "Comunicação": messages to the members of any list the program makes. The list is chosen
// (birthdays of today, of the week or of the month, wedding anniversaries, a congregation, a
// society, a Sunday-school class, the council, the board, every active member, or members
// picked from the roll) and shows how each member can be reached. A stored wording, filled
// in for each member, goes by e-mail through the church's account (one message per member)
// or opens WhatsApp's click-to-chat for one member at a time. Every try is logged.
class UsrComunicacao : public Screen {
  public:
    // Opens a click-to-chat address in the default browser; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;
    // Writes address labels (or, for a test page, the numbered outlines) as a PDF file;
    // false, with the reason, when it cannot.
    using LabelWriter =
        std::function<bool(const QString& path, const LabelLayout& layout,
                           const std::vector<QStringList>& labels, bool testPage, QString* reason)>;

    inline static const QString kList = QStringLiteral("CBLista");
    inline static const QString kGroup = QStringLiteral("CBGrupo");
    inline static const QString kPickMember = QStringLiteral("CBMembroEscolhido");
    inline static const QString kRecipients = QStringLiteral("LstDestinatarios");
    inline static const QString kCounts = QStringLiteral("lblContagem");
    inline static const QString kWording = QStringLiteral("CBTexto");
    inline static const QString kSubject = QStringLiteral("txtAssunto");
    inline static const QString kBody = QStringLiteral("txtMensagem");
    inline static const QString kPreview = QStringLiteral("txtPrevia");
    inline static const QString kLog = QStringLiteral("LstRegistro");
    inline static const QString kServer = QStringLiteral("txtServidor");
    inline static const QString kPort = QStringLiteral("txtPorta");
    inline static const QString kStartTls = QStringLiteral("OptStartTls");
    inline static const QString kTls = QStringLiteral("OptTls");
    inline static const QString kUser = QStringLiteral("txtUsuario");
    inline static const QString kPassword = QStringLiteral("txtSenhaEmail");
    inline static const QString kPasswordState = QStringLiteral("lblSenhaEmail");
    inline static const QString kSenderName = QStringLiteral("txtRemetente");
    inline static const QString kSenderAddress = QStringLiteral("txtEmailIgreja");
    inline static const QString kAuthority = QStringLiteral("txtAutoridade");
    inline static const QString kLabelSheet = QStringLiteral("CBEtiqueta");
    inline static const QString kLabelRows = QStringLiteral("txtEtqLinhas");
    inline static const QString kLabelColumns = QStringLiteral("txtEtqColunas");
    inline static const QString kLabelWidth = QStringLiteral("txtEtqLargura");
    inline static const QString kLabelHeight = QStringLiteral("txtEtqAltura");
    inline static const QString kLabelTop = QStringLiteral("txtEtqTopo");
    inline static const QString kLabelLeft = QStringLiteral("txtEtqEsquerda");
    inline static const QString kLabelAcross = QStringLiteral("txtEtqPassoH");
    inline static const QString kLabelDown = QStringLiteral("txtEtqPassoV");

    UsrComunicacao(ProgramContext& context, UrlOpener opener);

    // Told after each e-mail; returns false when the user cancels. Without one, the
    // prompt's progress is shown and nothing cancels.
    void setSendProgress(CampaignProgress progress) { progress_ = std::move(progress); }
    void setLabelWriter(LabelWriter writer) { labelWriter_ = std::move(writer); }

    void Form_Load();
    void CBLista_Click();
    void CBGrupo_Click();
    void cmdIncluirMembro_Click();
    void cmdLimparEscolhidos_Click();
    void CBTexto_Click();
    void cmdGravarTexto_Click();
    void cmdPrevia_Click();
    void cmdEnviarEmail_Click();
    void cmdTentarNovamente_Click();
    void cmdWhatsApp_Click();
    void cmdGravarEmail_Click();
    void cmdTestar_Click();
    void CBEtiqueta_Click();
    void cmdEtiquetas_Click();
    void cmdPaginaTeste_Click();
    void cmdFecharComunicacao_Click();

    const std::vector<Recipient>& recipients() const { return recipients_; }
    // The list currently chosen, as readAudience takes it.
    AudienceChoice choice() const;

  private:
    void loadGroups();
    void loadRecipients();
    void showRecipients();
    void loadWordings(const QString& shown);
    void showWording();
    void loadSettingsFields();
    void loadLog();
    MessageWording typedWording() const;
    WordingValues wordingValues() const;
    // The member the preview is for: the one selected in the list, else the first.
    const Recipient* previewMember() const;
    std::optional<SmtpSettings> usableSettings();
    void send(const std::vector<Recipient>& members);
    QString churchName() const;
    static QStringList labelSheetNames();
    void showLabelLayout(const LabelLayout& layout);
    void loadLabelSettings();
    LabelLayout typedLabelLayout() const;
    void writeLabels(bool testPage);

    UrlOpener opener_;
    CampaignProgress progress_;
    LabelWriter labelWriter_;
    std::vector<Recipient> recipients_;
    std::vector<MessageWording> wordings_;
    std::vector<MemberEntry> rollEntries_;
    std::vector<qint64> picked_;
    std::vector<qint64> groupCodes_;  // the Sunday-school classes behind the group box
    std::vector<qint64> toRetry_;     // failed or not tried in the last e-mail send
    std::set<qint64> whatsAppDone_;   // chats opened since the list was chosen
    QString churchName_;
};

}  // namespace velorina
