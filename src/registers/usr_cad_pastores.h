#pragma once

#include "registers/register_screen.h"

namespace velorina {

// The pastors (TBPastores): every pastor who has served the church, titular or assistant,
// with a sequential register number from TBNumeracaoPastor. Pastors are never deleted;
// one who leaves is set inactive.
class UsrCadPastores : public RegisterScreen {
  public:
    explicit UsrCadPastores(ProgramContext& context);

    void Form_Load() override;
    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override {}
    void Cmdlimpar_Click() override;
    void listRowChosen() override;
    void controlEvent(const QString& control) override;

  private:
    void CBMembro_Click();
    void LoadPastores(const QString& prefix);
    void VerPastores(int row);
    void LoadNumeracao();
    void loadActivePastors();
    void Limpar();
    void showOpeningValues();
    void showCivilStatus(const QString& option);
    void showField(const QString& option);
    void writePastor(RecordSet& rs, const QString& active) const;

    QStringList activeKeys_;  // the keys of the pastors offered in CbMembro, entry by entry
};

}  // namespace velorina
