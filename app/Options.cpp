/*
 * Turns the arguments into an Options and builds the usage text around the list of scenes.
 * ParseOptions walks the arguments once, stores each value as it comes and stops at the first bad
 * one with a message on stderr. Rules that tie flags together are checked after the walk, so flags
 * may come in any order. Two flags also act outside Options: --verbose changes the log level at
 * once, and an accepted --weapon is passed on to the fight-test scene.
 */
#include "Options.h"

#include <cstdio>
#include <vector>

#include "CommandLine.h"
#include "content/SceneBuilders.h"
#include "content/weapons/FightTestScene.h"
#include "platform/engine/Log.h"

namespace {

constexpr long kMaxLevel = 100000;
// The refusal text of --seconds spells this limit out, so the two must change together.
constexpr double kMaxSeconds = 86400;

}  // namespace

std::string SceneNames() {
    std::vector<std::string> names;
    for (const engine::SceneEntry& e : content::MakeBuildList()) names.push_back(e.name);
    // The bounds test comes first, which lets the loop below ask about the index just past the
    // end.
    auto isLevel = [&](std::size_t k) { return k < names.size() && names[k].rfind("Level ", 0) == 0; };
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!out.empty()) out += ", ";
        // A run of "Level N" reads as its first and last.
        std::size_t last = i;
        while (isLevel(i) && isLevel(last + 1)) ++last;
        // Only three or more levels in a row are shortened, as in 'Level 1' ... 'Level 40'; two
        // neighbours are both named in full.
        if (last > i + 1) {
            out += "'" + names[i] + "' ... '" + names[last] + "'";
            // The loop's own ++i then moves on to the scene after the run.
            i = last;
        } else {
            out += "'" + names[i] + "'";
        }
    }
    return out;
}

std::string UsageText() {
    return "usage: ragfall [--headless] [--verbose] [--data-dir DIR] [--app-dir DIR] [--assets DIR]\n"
           "               [--seed N] [--seconds S] [--scene NAME] [--screenshot FILE.png] [--level-file FILE]\n"
           "               [--levels FIRST-LAST] [--autoplay [--screenshots DIR]] [--stats FILE]\n"
           "               [--scene fight-test [--weapon KIND] [--screenshots DIR]]\n"
           "       ragfall save dump FILE\n"
           "       ragfall save write JSON FILE\n"
           "       ragfall levels report [--seeds N] [--levels A-B] [--csv FILE] [--pictures DIR] [--jobs N] [--assets DIR]\n"
           "       ragfall levels picture N --out FILE.png [--assets DIR]\n"
           "scenes: " +
           SceneNames() + "\n";
}

ParseResult ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = nullptr;
        // The flag's value, or a refusal naming what it needs.
        auto value = [&](const char* what) {
            // Takes the next argument whatever it looks like: "--scene --headless" asks for a
            // scene called "--headless".
            if (i + 1 < argc) return (v = argv[++i]) != nullptr;
            cli::Refuse(a, nullptr, what);
            return false;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            engine::Log::SetLevel(engine::Log::Level::Debug);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--data-dir" || a == "--app-dir" || a == "--assets" || a == "--screenshots") {
            // The chain below ends in o.screenshots without a test of its own, so a flag added to
            // this condition needs its own test there or its value lands in the wrong place.
            if (!value("a directory")) return ParseResult::Refused;
            (a == "--data-dir" ? o.dataDir : a == "--app-dir" ? o.appDir : a == "--assets" ? o.assetsDir : o.screenshots) = v;
        } else if (a == "--scene") {
            if (!value("a scene name")) return ParseResult::Refused;
            o.scene = v;
        } else if (a == "--screenshot") {
            if (!value("a PNG file path")) return ParseResult::Refused;
            o.screenshot = v;
        } else if (a == "--weapon") {
            if (!value("a weapon kind")) return ParseResult::Refused;
            o.weapon = v;
        } else if (a == "--level-file") {
            if (!value("a level file")) return ParseResult::Refused;
            o.levelFile = v;
        } else if (a == "--stats") {
            if (!value("a file for the frame figures")) return ParseResult::Refused;
            o.stats = v;
        } else if (a == "--levels") {
            const std::string what = "a level or a range FIRST-LAST of whole numbers from 1 to " + std::to_string(kMaxLevel);
            if (!value(what.c_str())) return ParseResult::Refused;
            // ParseRange writes both levels or neither, so a refusal never leaves half a range
            // behind.
            if (!cli::ParseRange(v, 1, kMaxLevel, o.firstLevel, o.lastLevel)) {
                cli::Refuse(a, v, what);
                return ParseResult::Refused;
            }
            o.levelsGiven = true;
        } else if (a == "--seed") {
            const char* what = "a whole number from 0 to 2147483647";
            // ParseWhole writes an int while the option is unsigned; the range has no negative
            // numbers, so the cast below keeps the value.
            int seed = 0;
            if (!value(what)) return ParseResult::Refused;
            if (!cli::ParseWhole(v, 0, 2147483647, seed)) {
                cli::Refuse(a, v, what);
                return ParseResult::Refused;
            }
            o.seed = static_cast<unsigned>(seed);
        } else if (a == "--seconds") {
            const char* what = "a number of seconds from 0 to 86400 (such as 10 or 2.5)";
            if (!value(what)) return ParseResult::Refused;
            // The smallest value accepted is 0, so the negative default still tells that no time
            // was given.
            if (!cli::ParseDecimal(v, 0, kMaxSeconds, o.seconds)) {
                cli::Refuse(a, v, what);
                return ParseResult::Refused;
            }
        } else if (a == "--help" || a == "-h") {
            // Ends the walk at once: arguments after --help are not looked at, and the checks
            // below are skipped.
            return ParseResult::Help;
        } else {
            std::fprintf(stderr, "ragfall: unknown option '%s'\n", cli::Escaped(a).c_str());
            return ParseResult::Refused;
        }
    }
    const bool fight = o.scene == "fight-test";
    if (!o.screenshots.empty() && !o.autoplay && !fight) {
        std::fprintf(stderr, "ragfall: --screenshots needs --autoplay or --scene fight-test\n");
        return ParseResult::Refused;
    }
    if (!o.weapon.empty()) {
        game::WeaponEquipper::Weapons kind;
        std::string error;
        // Asked before the kind is parsed, so a misplaced --weapon is reported as such even when
        // its kind is wrong too.
        if (!fight) {
            std::fprintf(stderr, "ragfall: --weapon needs --scene fight-test\n");
            return ParseResult::Refused;
        }
        if (!content::ParseFightTestWeapon(o.weapon, kind, error)) {
            std::fprintf(stderr, "ragfall: %s\n", cli::Escaped(error).c_str());
            return ParseResult::Refused;
        }
        // Done last, when nothing more can be refused, so a refused command line does not change
        // the scene's weapon. `kind` holds a value only once the parser has succeeded.
        content::SetFightTestWeapon(kind);
    }
    return ParseResult::Run;
}
