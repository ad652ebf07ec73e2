#pragma once
// The designers' tools for level files:
//   ragfall levels report [--seeds N] [--levels A-B] [--csv FILE] [--pictures DIR] [--jobs N]
//   ragfall levels picture N --out FILE.png
#include <string>

// argv[0] is "levels".
int RunLevelsCommand(int argc, char** argv);
