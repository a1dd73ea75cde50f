#pragma once

#include "app/screen.h"

#include <QImage>

#include <vector>

namespace velorina {

// "Carteirinhas de membro": checks a card by the text of its QR code (typed, pasted, or read
// from a photo of the card), shows the church's public key and the known churches whose cards
// this copy checks offline, and prints cards and the album of members' photos.
class UsrCarteirinhas : public Screen {
  public:
    static inline const QString kCardText = QStringLiteral("TxtCodigoCarteirinha");
    static inline const QString kVerdict = QStringLiteral("LblResultado");
    static inline const QString kPublicKey = QStringLiteral("TxtChavePublica");
    static inline const QString kKnownName = QStringLiteral("TxtIgrejaConhecida");
    static inline const QString kKnownKey = QStringLiteral("TxtChaveConhecida");
    static inline const QString kKnownList = QStringLiteral("LstIgrejasConhecidas");
    static inline const QString kCongregation = QStringLiteral("CBCongregacaoCartao");
    static inline const QString kRollNumbers = QStringLiteral("TxtRegistrosCartao");

    explicit UsrCarteirinhas(ProgramContext& context);

    void Form_Load();
    void cmdVerificar_Click();
    // A photo of a card chosen: its QR code is read and checked.
    void cmdAbrirFotoCarteirinha_Click();
    void checkPictureOfCard(const QImage& picture);
    void cmdAdicionarIgreja_Click();
    void cmdRemoverIgreja_Click();
    // Cards for the roll numbers typed (separated by commas or blanks), for one member or a
    // chosen list; and for every active member of the congregation chosen.
    void cmdImprimirLista_Click();
    void cmdImprimirCongregacao_Click();
    void cmdAlbum_Click();

  private:
    void showKnownChurches();
    void saveCards(const std::vector<qint64>& members, const QString& report);
    QString chosenCongregation() const;

    std::vector<qint64> knownCodes_;
};

}  // namespace velorina
