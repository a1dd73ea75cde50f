#include "cards/member_photo_box.h"

#include "app/form.h"
#include "cards/member_photo.h"
#include "cards/member_photo_store.h"
#include "data/prompt.h"

namespace velorina {
namespace {

using namespace photo_box;

const QString kDateForm = QStringLiteral("dd/MM/yyyy");

void showPhoto(Form& form, const QByteArray& jpeg) {
    form[kPhoto].text = QString::fromLatin1(jpeg.toBase64());
    form[kRemove].enabled = !jpeg.isEmpty();
}

void takeReading(Form& form, Prompt& prompt, const PhotoReading& reading) {
    if (!reading.accepted) {
        prompt.tell(reading.message, MessageIcon::Exclamation);
        return;
    }
    showPhoto(form, reading.jpeg);
}

}  // namespace

QByteArray formPhoto(const Form& form) {
    return form.has(kPhoto) ? QByteArray::fromBase64(form.at(kPhoto).text.toLatin1())
                            : QByteArray();
}

void choosePhotoFile(Form& form, Prompt& prompt) {
    FileDialogRequest request;
    request.title = QStringLiteral("Escolher a foto do membro");
    request.filters = {{QStringLiteral("Fotos (*.jpg *.jpeg *.png *.bmp *.gif *.webp)"),
                        QStringLiteral("*.jpg *.jpeg *.png *.bmp *.gif *.webp")},
                       {QStringLiteral("Todos os arquivos (*.*)"), QStringLiteral("*")}};
    const QString file = prompt.openFile(request);
    if (!file.isEmpty()) {
        takeReading(form, prompt, readPhotoFile(file));
    }
}

void pastePhoto(Form& form, Prompt& prompt, const QByteArray& clipboardPicture) {
    if (clipboardPicture.isEmpty()) {
        prompt.tell(QStringLiteral("Não há imagem copiada para colar. Copie a foto e tente de "
                                   "novo."),
                    MessageIcon::Information);
        return;
    }
    takeReading(form, prompt, readPhoto(clipboardPicture));
}

void removePhoto(Form& form) {
    showPhoto(form, QByteArray());
}

void consentClicked(Form& form, const QDate& today) {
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
    showPhoto(form, photo ? photo->jpeg : QByteArray());
    form[kConsent].checked = photo && photo->consent;
    form[kConsentDate].text = photo && photo->consent && photo->consentDate.isValid()
                                  ? QStringLiteral("em ") + photo->consentDate.toString(kDateForm)
                                  : QString();
}

void writeFormPhoto(const Form& form, Connection& connection, qint64 member) {
    MemberPhoto photo;
    photo.jpeg = formPhoto(form);
    photo.consent = form.has(kConsent) && form.at(kConsent).checked;
    if (photo.consent && form.has(kConsentDate)) {
        photo.consentDate =
            QDate::fromString(form.at(kConsentDate).text.mid(3), kDateForm);  // after "em "
    }
    writeMemberPhoto(connection, member, photo);
}

}  // namespace velorina
