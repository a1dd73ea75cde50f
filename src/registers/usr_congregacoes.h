#pragma once

#include "registers/register_screen.h"

namespace velorina {

// The church's congregations (TBCongregacoes): any number of them, each belonging to the
// church named in txtigreja.
class UsrCongregacoes : public RegisterScreen {
  public:
    explicit UsrCongregacoes(ProgramContext& context);

    void Form_Load() override;
    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override;
    void Cmdlimpar_Click() override;

  private:
    void LoadCongregacoes();
    void Limpar();
};

}  // namespace velorina
