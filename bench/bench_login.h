#pragma once

#include <QString>

#include <memory>

namespace velorina {

class ProgramSession;
class Prompt;

// A session on the program folder, logged in as far as the main menu, as the secretary's
// is when she opens a screen: the file opened (its key derived) and the main menu's
// upgrades run. The session is not shown a login screen.
std::unique_ptr<ProgramSession> logInToMainMenu(const QString& programFolder, Prompt& prompt);

}  // namespace velorina
