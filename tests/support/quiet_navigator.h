#pragma once

#include "app/program_context.h"

namespace velorina::testing {

// A navigator for screens tested without windows: opening, closing and ending go nowhere.
struct QuietNavigator : Navigator {
    void showMainMenu() override {}
    void closeScreen(const QString&) override {}
    void openScreen(const QString&) override {}
    void endProgram() override {}
};

}  // namespace velorina::testing
