/*
 * Drives the photo group of the member form. The picture lives as base64 JPEG text in the kPhoto
 * control, and showPhoto sets, along with it, whether removing and reframing are enabled. Choosing
 * or pasting goes through takeReading. When a picture is accepted, its source bytes go back to the
 * caller, who passes them to reframePhoto while framing stays enabled. Removing, clearing or
 * loading a kept photo turn framing off. showMemberPhoto and writeFormPhoto move photo and consent
 * between form and store, and the consent date travels as the label text "em dd/MM/yyyy".
 */
#include "cards/member_photo_box.h"

#include "app/form.h"
#include "cards/member_photo.h"
#include "cards/member_photo_store.h"
#include "data/prompt.h"

#include <QFile>

namespace velorina {
namespace {

using namespace photo_box;

// Used both to write the consent label and to parse it back in writeFormPhoto, so the two agree
// only while they share this format.
const QString kDateForm = QStringLiteral("dd/MM/yyyy");

// An empty jpeg gives empty text and disables removal. Framing stays disabled unless the caller
// passes true, which only takeReading does.
void showPhoto(Form& form, const QByteArray& jpeg, bool framable = false) {
    form[kPhoto].text = QString::fromLatin1(jpeg.toBase64());
    form[kRemove].enabled = !jpeg.isEmpty();
    form[kFraming].enabled = framable;
}

// Shows the photo read from picture; true when it was taken.
bool takeReading(Form& form, Prompt& prompt, const PhotoReading& reading) {
    // A refused reading leaves the form as it was and only shows the reading's message.
    if (!reading.accepted) {
        prompt.tell(reading.message, MessageIcon::Exclamation);
        return false;
    }
    showPhoto(form, reading.jpeg, true);
    return true;
}

}  // namespace

QByteArray formPhoto(const Form& form) {
    return form.has(kPhoto) ? QByteArray::fromBase64(form.at(kPhoto).text.toLatin1())
                            : QByteArray();
}

QByteArray choosePhotoFile(Form& form, Prompt& prompt) {
    FileDialogRequest request;
    request.title = QStringLiteral("Escolher a foto do membro");
    request.filters = {{QStringLiteral("Fotos (*.jpg *.jpeg *.png *.bmp *.gif *.webp)"),
                        QStringLiteral("*.jpg *.jpeg *.png *.bmp *.gif *.webp")},
                       {QStringLiteral("Todos os arquivos (*.*)"), QStringLiteral("*")}};
    const QString file = prompt.openFile(request);
    // A cancelled dialog (empty path) and a refused picture both return empty, so the caller has
    // nothing to reframe.
    if (file.isEmpty() || !takeReading(form, prompt, readPhotoFile(file))) {
        return {};
    }
    // Taken: the picture is kept by the window, for the crop to be moved on it.
    QFile chosen(file);
    // The file is read again as raw bytes for reframing. If it can no longer be opened, the photo
    // stays shown but empty is returned.
    return chosen.open(QIODevice::ReadOnly) ? chosen.readAll() : QByteArray();
}

QByteArray pastePhoto(Form& form, Prompt& prompt, const QByteArray& clipboardPicture) {
    // An empty clipboard only informs the user and changes nothing.
    if (clipboardPicture.isEmpty()) {
        prompt.tell(QStringLiteral("Não há imagem copiada para colar. Copie a foto e tente de "
                                   "novo."),
                    MessageIcon::Information);
        return {};
    }
    return takeReading(form, prompt, readPhoto(clipboardPicture)) ? clipboardPicture : QByteArray();
}

void reframePhoto(Form& form, Prompt& prompt, const QByteArray& picture, double shift) {
    // Does nothing without a picture or once framing is off, for example after removal or after
    // loading a kept photo. A refused reframe keeps the photo already shown.
    if (!picture.isEmpty() && form[kFraming].enabled) {
        takeReading(form, prompt, readPhoto(picture, shift));
    }
}

void removePhoto(Form& form) {
    showPhoto(form, QByteArray());
}

void consentClicked(Form& form, const QDate& today) {
    // Checking writes "em " followed by today in kDateForm; unchecking empties the label.
    form[kConsentDate].text =
        form[kConsent].checked ? QStringLiteral("em ") + today.toString(kDateForm) : QString();
}

void clearPhotoBox(Form& form) {
    showPhoto(form, QByteArray());
    form[kConsent].checked = false;
    form[kConsentDate].text.clear();
}

void showMemberPhoto(Form& form, Connection& connection, qint64 member) {
    const std::optional<MemberPhoto> photo = readMemberPhoto(connection, member);
    // With no kept row, no photo is shown, and removal and framing are disabled.
    showPhoto(form, photo ? photo->jpeg : QByteArray());
    form[kConsent].checked = photo && photo->consent;
    // The date appears only with consent and a valid stored date; otherwise the label is emptied.
    form[kConsentDate].text = photo && photo->consent && photo->consentDate.isValid()
                                  ? QStringLiteral("em ") + photo->consentDate.toString(kDateForm)
                                  : QString();
}

void writeFormPhoto(const Form& form, Connection& connection, qint64 member) {
    MemberPhoto photo;
    photo.jpeg = formPhoto(form);
    photo.consent = form.has(kConsent) && form.at(kConsent).checked;
    // Consent whose label does not parse leaves consentDate invalid, which the store writes as an
    // empty date.
    if (photo.consent && form.has(kConsentDate)) {
        photo.consentDate =
            QDate::fromString(form.at(kConsentDate).text.mid(3), kDateForm);  // after "em "
    }
    writeMemberPhoto(connection, member, photo);
}

}  // namespace velorina
