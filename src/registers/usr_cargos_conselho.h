#pragma once

#include "registers/year_positions_screen.h"

namespace velorina {

// The council's positions per year (TBCargosConselho): president, vice-president,
// secretary and treasurer, with the present council listed.
class UsrCargosConselho : public YearPositionsScreen {
  public:
    explicit UsrCargosConselho(ProgramContext& context);

    void Form_Load() override;

  private:
    void loadPresentList() override;
};

}  // namespace velorina
