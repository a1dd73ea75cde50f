#pragma once

#include <QString>

namespace velorina {

// The program's version, as the build gives it ("0.1").
QString programVersion();
// The licence the program is distributed under.
QString programLicence();

// The "Sobre o Velorina" box: its title and its text (name, version, licence, support).
QString aboutTitle();
QString aboutText();

}  // namespace velorina
