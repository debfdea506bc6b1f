// Formats a number into a SysString and prints it on the console.
#include "Console.h"
#include "Integral.h"
#include "SysString.h"

int main() {
  SysString text(L"pi to three places: ");
  text.concat(3.14159265, L"%.3f");
  Console::put(text);
  Integral::exit();
  return 0;
}
