#pragma once
// Designer's view of a level without playing it:
//   ragfall levels picture N --out FILE.png [--assets DIR]
// Renders level scene N (1..40, or 0 for "Bonus 1") offscreen and writes one image: the course seen
// from the side in five tall columns (top fifth first) and, beside them, the
// course seen from above. Exit status 0 when the picture was written, 2 for bad input, 1 when no GL
// context could be had or the file could not be written.
#include <string>

// argv[0] is "picture".
int RunLevelsPicture(int argc, char** argv);
