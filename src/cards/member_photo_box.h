#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace velorina {

class Connection;
class Form;
class Prompt;

// The "Foto" group of the member form: the photo shown, the buttons that choose, paste or
// remove it, and the consent "Autoriza o uso da imagem" with its date. The photo lives in
// the form as the base64 text of its JPEG (control ImgFoto), so it is written with the
// member, in the member's unit of work, and goes when the form is cleared.
namespace photo_box {
inline const QString kPhoto = QStringLiteral("ImgFoto");
inline const QString kChoose = QStringLiteral("cmdEscolherFoto");
inline const QString kPaste = QStringLiteral("cmdColarFoto");
inline const QString kRemove = QStringLiteral("cmdRemoverFoto");
inline const QString kConsent = QStringLiteral("ChkAutorizaImagem");
inline const QString kConsentDate = QStringLiteral("LblDataAutorizacao");
inline const QString kFraming = QStringLiteral("SldEnquadramento");
}  // namespace photo_box

// The JPEG the form shows; empty when none.
QByteArray formPhoto(const Form& form);

// "Escolher…": asks for a picture file and shows it as the member's photo, or tells why it
// was refused (the photo shown stays). Returns the picture's bytes when it was taken, for the
// crop to be moved on it (reframePhoto); else nothing.
QByteArray choosePhotoFile(Form& form, Prompt& prompt);
// "Colar": the picture on the clipboard (its bytes as PNG, empty when there is none). Returns
// them when they were taken.
QByteArray pastePhoto(Form& form, Prompt& prompt, const QByteArray& clipboardPicture);
// The crop moved on the picture just taken: shift from -1 (one end of the spare width or
// height) to 1 (the other), 0 for the centre. The framing control is enabled only while a
// picture just taken is shown.
void reframePhoto(Form& form, Prompt& prompt, const QByteArray& picture, double shift);
// "Remover".
void removePhoto(Form& form);
// The consent box clicked: a consent given is dated today, one withdrawn loses its date.
void consentClicked(Form& form, const QDate& today);

// Shows member's kept photo and consent in the form, read in the caller's unit of work.
void showMemberPhoto(Form& form, Connection& connection, qint64 member);
// No photo and no consent, for a new member.
void clearPhotoBox(Form& form);
// Keeps the form's photo and consent as member's, inside the caller's write unit.
void writeFormPhoto(const Form& form, Connection& connection, qint64 member);

}  // namespace velorina
