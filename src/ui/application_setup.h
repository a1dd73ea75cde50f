#pragma once

class QApplication;
class QIcon;

namespace velorina {

// Brazilian Portuguese for the whole program: Qt's own button texts ("Sim", "Não",
// "Cancelar"), and dates and numbers whatever the machine's locale.
void setUpBrazilianPortuguese(QApplication& application);

// The program's name, version, menu entry and icon, which every window's title bar shows
// and which name the user's data folder (~/.local/share/Velorina).
void setUpProgramIdentity(QApplication& application);

// Enter (or the keypad's Enter) presses the push button that has the keyboard focus, in
// every window, as Space does. Enter in a field leaves the buttons alone.
void setUpKeyboard(QApplication& application);

// The program's own icon, in every size built into it.
QIcon programIcon();

}  // namespace velorina
