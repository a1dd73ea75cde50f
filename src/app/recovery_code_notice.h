#pragma once

#include "keys/recovery_code.h"

#include <QString>

#include <optional>

namespace velorina {

class Form;
class Prompt;
class RecoveryCode;
struct ProgramContext;

// Hands a new recovery code to the secretary, once: lead says what just happened, then the
// code is shown with what it opens and that it is not shown again. Every place that makes a
// church key goes through here, so the code is given the same way wherever it was made.
void handOverRecoveryCode(Prompt& prompt, const QString& lead, const RecoveryCode& code);

// Offers to print the "Folha de recuperação" of a code just made, with the church's name;
// nothing when the program shows no printouts (tests of the screens alone).
void offerRecoverySheet(ProgramContext& context, const QString& church, const RecoveryCode& code);

// The code typed in the form's txtCodigo box; when it cannot be read, the secretary is told
// what is wrong (the group to mend) and the box takes the focus again.
std::optional<RecoveryCode> typedRecoveryCode(Form& form, Prompt& prompt);

}  // namespace velorina
