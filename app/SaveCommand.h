#pragma once
// The support tool for save files:
//   ragfall save dump FILE          print the record as one JSON object
//   ragfall save write JSON FILE    write a save file from such an object (JSON: a file path, or - for stdin)
// Exit status 0 on success, 2 for bad input (the message says what is wrong and where), 1 when the
// output file cannot be written.
#include <iosfwd>

// argv[0] is "save".
int RunSaveCommand(int argc, char** argv);
int RunSaveCommand(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);
