#pragma once

class QApplication;

namespace velorina {

// Brazilian Portuguese for the whole program: Qt's own button texts ("Sim", "Não",
// "Cancelar"), and dates and numbers whatever the machine's locale.
void setUpBrazilianPortuguese(QApplication& application);

}  // namespace velorina
