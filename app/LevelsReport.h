#pragma once
// Balancing tool: plays level scenes headless with the autoplay bot over many seeds and prints what
// came of them.
//   ragfall levels report [--seeds N] [--levels A-B] [--csv FILE] [--pictures DIR] [--jobs N] [--assets DIR]
// Every run is a child process of this executable (so runs are independent and use every core);
// the exit status is 0 only when every level was won with every seed, 1 otherwise, 2 for bad input,
// 3 when every level was won but the CSV or a picture could not be written.
#include <string>

// argv[0] is "report"; `self` is the path of this executable.
int RunLevelsReport(int argc, char** argv, const std::string& self);
