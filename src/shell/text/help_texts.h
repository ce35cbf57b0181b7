#pragma once

#include <QString>

// The numbered help texts of the input controls (resource "shell/data/ayudas.txt"). A window's design writes a
// number in a control's tooltip; the window's start-up replaces it by the text.
namespace HelpTexts {

// The text of a number; empty when the table has no such number.
QString text(int number);
bool contains(int number);
int count();

}  // namespace HelpTexts
