#pragma once

#include "registers/register_screen.h"

namespace velorina {

// The church's own record (TbIgrejas): built for a single church, so Register is refused
// as soon as any church row exists.
class UsrIgrejas : public RegisterScreen {
  public:
    explicit UsrIgrejas(ProgramContext& context);

    void Form_Load() override;
    void Cadastrar_Click() override;
    void Alterar_Click() override;
    void Excluir_Click() override;
    void Cmdlimpar_Click() override;

  protected:
    void reloadList(qint64 key) override;

  private:
    void LoadIgrejas();
    void Limpar();
};

}  // namespace velorina
