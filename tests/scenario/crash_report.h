#pragma once

#include <QString>

namespace velorina::testing {

// Turns a crash or an abort of the runner (a failed assertion inside Qt, a segmentation
// fault, an uncaught exception) into the failure of the step that was running: the
// runner prints "FAIL <file>:<line>: the runner stopped (<signal>)" and exits with
// status 3 instead of dying without a word.
void installCrashReport();

// Names the step now running; a crash from here on is reported against it.
void setCrashPlace(const QString& file, int line);

}  // namespace velorina::testing
