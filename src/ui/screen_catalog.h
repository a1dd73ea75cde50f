#pragma once

namespace velorina {

class ProgramSession;

// Makes the register screens known to the session, so the main menu can open them.
void addRegisterScreens(ProgramSession& session);

}  // namespace velorina
