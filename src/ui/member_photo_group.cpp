/*
 * Builds the member form's photo group and ties its buttons to the photo_box functions. PhotoLabel
 * shows the photo that the form keeps as base64 JPEG text in the label. addMemberPhotoGroup places
 * the group in the same layout as FrameHistorico, or at the end of the window's layout if there is
 * no such layout. The last picture chosen or pasted is kept whole in a shared buffer, and the
 * framing slider recrops that buffer. A new picture resets the slider without triggering a recrop.
 * This code depends on FrameHistorico already existing when it runs.
 */
#include "ui/member_photo_group.h"

#include "cards/member_photo_box.h"
#include "members/usr_cad_membros.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/window_kit.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <memory>

namespace velorina {
namespace {

// Shows the photo the form holds (its JPEG as base64 text, pushed into the label's text by
// the binder) instead of the text; a neutral frame when there is none.
class PhotoLabel : public QLabel {
  public:
    // 75 × 100 is the 3 × 4 shape of the crop, so the photo is drawn without distortion.
    explicit PhotoLabel(QWidget* parent) : QLabel(parent) {
        setObjectName(photo_box::kPhoto);
        setFixedSize(75, 100);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // The decode is cached and only repeated when the text has changed since the last paint.
        // Empty text, or text that is not a JPEG, decodes to a null image, which shows the "sem
        // foto" frame.
        if (text() != shownText_) {
            shownText_ = text();
            shown_ = QImage::fromData(QByteArray::fromBase64(shownText_.toLatin1()), "JPEG");
        }
        QPainter painter(this);
        if (shown_.isNull()) {
            painter.fillRect(rect(), QColor(225, 228, 232));
            painter.setPen(QColor(120, 120, 120));
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("sem foto"));
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // drawImage scales the picture to fill the label's whole rectangle.
            painter.drawImage(rect(), shown_);
        }
    }

  private:
    QString shownText_;
    QImage shown_;
};

// Any clipboard picture is re-encoded as PNG. An empty array comes back when the clipboard holds
// no image, and pastePhoto receives that empty array unchanged.
QByteArray clipboardPicture() {
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace

void addMemberPhotoGroup(QWidget* window, FormBinder& bind, UsrCadMembros& screen,
                         ProgramSession& session) {
    // Beside the member's movements, in the row they share with the member list.
    QWidget* history = window->findChild<QWidget*>(QStringLiteral("FrameHistorico"));
    // The row is the layout of the widget that holds the movements list. A missing FrameHistorico
    // leaves row null, and the group falls back to the window's layout below.
    auto* row =
        history == nullptr ? nullptr : qobject_cast<QBoxLayout*>(history->parentWidget()->layout());
    QBoxLayout* beside = nullptr;
    if (row != nullptr) {
        // The search stops at the first box layout that holds the movements group. The photo group
        // then goes under that group, in the same column.
        for (int at = 0; at < row->count() && beside == nullptr; ++at) {
            auto* inner = qobject_cast<QBoxLayout*>(row->itemAt(at)->layout());
            if (inner != nullptr && inner->indexOf(history) >= 0) {
                beside = inner;
            }
        }
    }
    QGroupBox* group = namedGroup(window, QStringLiteral("FrameFoto"), QStringLiteral("Foto"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->addWidget(new PhotoLabel(group), 0, 0, 4, 1);
    grid->addWidget(namedButton(group, photo_box::kChoose, QStringLiteral("Escolher…")), 0, 1);
    grid->addWidget(namedButton(group, photo_box::kPaste, QStringLiteral("Colar")), 1, 1);
    grid->addWidget(namedButton(group, photo_box::kRemove, QStringLiteral("Remover")), 2, 1);
    // Moves the 3 × 4 crop along the picture just taken, from one end to the other.
    auto* framing = new QSlider(Qt::Horizontal, group);
    framing->setObjectName(photo_box::kFraming);
    framing->setRange(-100, 100);
    framing->setToolTip(QStringLiteral("Enquadramento: move o recorte da foto"));
    grid->addWidget(framing, 3, 1);
    auto* consent = new QCheckBox(QStringLiteral("Autoriza o uso da imagem"), group);
    consent->setObjectName(photo_box::kConsent);
    grid->addWidget(consent, 4, 0, 1, 2);
    grid->addWidget(namedLabel(group, photo_box::kConsentDate), 5, 0, 1, 2);
    // Without a place beside the movements, the group goes at the end of the window's top layout,
    // if that is a box layout.
    if (beside != nullptr) {
        beside->addWidget(group);
    } else if (auto* top = qobject_cast<QBoxLayout*>(window->layout())) {
        top->addWidget(group);  // a layout without the movements' list: at the end
    }

    Form& form = screen.form();
    Prompt& prompt = session.prompt();
    // The picture just taken, whole, for the crop to be moved on it.
    auto picture = std::make_shared<QByteArray>();
    const auto taken = [picture, framing](const QByteArray& bytes) {
        *picture = bytes;
        // Blocking the slider's signals means that resetting it to the middle does not run
        // reframePhoto on a picture that has just been taken.
        const QSignalBlocker quiet(framing);
        framing->setValue(0);
    };
    bind.onClicked(photo_box::kChoose, QStringLiteral("cmdEscolherFoto_Click"),
                   [&form, &prompt, taken] { taken(choosePhotoFile(form, prompt)); });
    bind.onClicked(
        photo_box::kPaste, QStringLiteral("cmdColarFoto_Click"),
        [&form, &prompt, taken] { taken(pastePhoto(form, prompt, clipboardPicture())); });
    QObject::connect(framing, &QSlider::valueChanged, framing,
                     [&bind, &form, &prompt, picture, framing](int value) {
                         // While the slider is being dragged, each step is skipped. A click on the
                         // track or a key moves it with the handle up, so those changes recrop at
                         // once.
                         if (framing->isSliderDown()) {
                             return;  // moved once it is let go
                         }
                         bind.run(QStringLiteral("SldEnquadramento_Change"),
                                  [&form, &prompt, picture, value] {
                                      // The slider's −100..100 becomes −1..1. For example, 50
                                      // moves the crop to 0.5, halfway from the middle toward one
                                      // end.
                                      reframePhoto(form, prompt, *picture, value / 100.0);
                                  });
                     });
    QObject::connect(framing, &QSlider::sliderReleased, framing,
                     [framing] { emit framing->valueChanged(framing->value()); });
    bind.onClicked(photo_box::kRemove, QStringLiteral("cmdRemoverFoto_Click"),
                   [&form] { removePhoto(form); });
    bind.onClicked(photo_box::kConsent, QStringLiteral("ChkAutorizaImagem_Click"),
                   [&form, &session] { consentClicked(form, session.context().today()); });
}

}  // namespace velorina
