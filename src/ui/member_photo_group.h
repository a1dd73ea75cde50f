#pragma once

class QWidget;

namespace velorina {

class FormBinder;
class ProgramSession;
class UsrCadMembros;

// The member form's "Foto" group: the photo, Escolher…, Colar and Remover, and the consent
// "Autoriza o uso da imagem" with its date. Placed beside the member's movements, so the
// form keeps its height; its logic is member_photo_box.h's.
void addMemberPhotoGroup(QWidget* window, FormBinder& bind, UsrCadMembros& screen,
                         ProgramSession& session);

}  // namespace velorina
