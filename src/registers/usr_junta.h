#pragma once

#include "registers/year_positions_screen.h"

namespace velorina {

// The deacons' board positions per year (TBJunta): president, secretary and treasurer,
// all chosen among the active deacons, with the present deacons listed.
class UsrJunta : public YearPositionsScreen {
  public:
    explicit UsrJunta(ProgramContext& context);

    void Form_Load() override;

  private:
    void loadPresentList() override;
};

}  // namespace velorina
