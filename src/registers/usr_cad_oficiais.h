#pragma once

#include "registers/register_screen.h"

namespace velorina {

// The officers (TBOficiais): elders and deacons chosen among the active male members, one
// row per term, listed while the term is current.
class UsrCadOficiais : public RegisterScreen {
  public:
    explicit UsrCadOficiais(ProgramContext& context);

    void Form_Load() override;
    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override;
    void Cmdlimpar_Click() override;
    void listRowChosen() override;
    void controlEvent(const QString& control) override;

  private:
    void LoadOficiais();
    void CBMembro_Click();
    void Limpar();
    void writeOfficer(RecordSet& rs) const;

    QStringList memberKeys_;  // the keys of the members offered in CbMembro, entry by entry
};

}  // namespace velorina
