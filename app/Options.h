#pragma once
// The game's command line: what a run plays, where its files are, and how long it lasts.
#include <string>

// Exit statuses of a run (the README lists them).
constexpr int kExitOk = 0;
constexpr int kExitLevelNotWon = 1;   // the autoplay bot did not win every requested level
constexpr int kExitBadInput = 2;      // a bad option, scene name, assets directory or level file
constexpr int kExitNotSaved = 3;      // progress could not be saved

struct Options {
    bool headless = false;
    std::string dataDir, appDir, assetsDir, scene, screenshot;
    unsigned seed = 1;
    double seconds = -1;  // < 0: until the window closes (headless: 5 s; autoplay: until it is done)
    bool autoplay = false;
    bool levelsGiven = false;  // --levels: play starts at the first one
    int firstLevel = 1, lastLevel = 1;
    std::string screenshots;  // autoplay: a directory for the pictures of a level's moments
    std::string levelFile;    // every level scene plays this file
    std::string stats;        // one JSON line of frame figures per second goes here
    std::string weapon;       // fight-test: the weapon kind to fight with
};

enum class ParseResult { Run, Help, Refused };

// Reads the options; a refusal has printed what was wrong (the flag, the value, what was expected).
ParseResult ParseOptions(int argc, char** argv, Options& o);
// The usage text, naming the scenes --scene takes.
std::string UsageText();
// "Start, Level 1 ... Level 40, Bonus 1, looks-gallery, ...": the names --scene takes.
std::string SceneNames();
