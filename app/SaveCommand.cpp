/*
 * Turns a save file's bytes into one line of JSON and back, with the codec handling bytes, the
 * JSON mapper handling the record, and `GameData` as the form between them. The entry point picks
 * a direction by argument count and verb, and anything else gets the usage text. Each direction
 * reports its own failures on `err` and returns the exit status, so no state is kept between
 * calls.
 */
#include "SaveCommand.h"

#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <string>

#include "CommandLine.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonInput.h"
#include "save/GameDataCodec.h"
#include "save/GameDataJson.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kWriteFailed = 1;

int Usage(std::ostream& err) {
    err << "usage: ragfall save dump FILE\n"
           "       ragfall save write JSON FILE   (JSON is a file path, or - for standard input)\n";
    return kBadInput;
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // With `ec` given, a failed check doesn't throw: a missing path counts as no directory and
    // goes on to the read, which reports the problem.
    if (std::filesystem::is_directory(file, ec)) {
        err << cli::Escaped(file) << ": is a directory, not a save file\n";
        return kBadInput;
    }
    std::string problem;
    auto bytes = engine::Files::ReadAllBytes(file, &problem);
    if (!bytes) {
        err << cli::Escaped(file) << ": cannot read: " << cli::Escaped(problem) << "\n";
        return kBadInput;
    }
    try {
        // The text is complete before any of it is streamed, so a file that fails to decode prints
        // nothing to `out`.
        out << game::GameDataJson::ToJson(game::GameDataCodec::Read(*bytes)).dump() << "\n";
        return 0;
    } catch (const game::SaveFormatError& e) {
        err << cli::Escaped(file) << ": not a readable save file: " << cli::Escaped(e.what()) << "\n";
        return kBadInput;
    }
}

int Write(const std::string& source, const std::string& file, std::istream& in, std::ostream& err) {
    std::string text;
    // Used in messages only. A file really called "-" must be given as "./-".
    const std::string name = source == "-" ? "standard input" : source;
    if (source == "-") {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        std::string problem;
        auto read = engine::Files::ReadAllText(source, &problem);
        if (!read) {
            err << cli::Escaped(source) << ": cannot read: " << cli::Escaped(problem) << "\n";
            return kBadInput;
        }
        text = std::move(*read);
    }
    // Declared outside the try because the write comes after it: input that fails to parse returns
    // first and leaves the target file untouched.
    game::GameData data;
    try {
        data = game::GameDataJson::FromJson(engine::ParseJsonInput(text), game::GameDataJson::Mode::Strict);
    } catch (const engine::JsonInputError& e) {
        // Only syntax errors are reported with a byte position.
        if (e.kind == engine::JsonInputError::Kind::Syntax)
            err << cli::Escaped(name) << ": not JSON: byte " << e.byte << ": " << cli::Escaped(e.what()) << "\n";
        else
            err << cli::Escaped(name) << ": not a save record: " << cli::Escaped(e.what()) << "\n";
        return kBadInput;
    } catch (const game::GameDataJsonError& e) {
        err << cli::Escaped(name) << ": not a save record: " << cli::Escaped(e.what()) << "\n";
        return kBadInput;
    }
    if (!engine::Files::WriteAtomic(file, game::GameDataCodec::Write(data))) {
        err << cli::Escaped(file) << ": cannot write the save file\n";
        return kWriteFailed;
    }
    return 0;
}

}  // namespace

int RunSaveCommand(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
    // The count includes "save" itself: `save dump a.sav` gives argc 3, with the file in argv[2].
    if (argc == 3 && std::string(argv[1]) == "dump") return Dump(argv[2], out, err);
    if (argc == 4 && std::string(argv[1]) == "write") return Write(argv[2], argv[3], in, err);
    return Usage(err);
}

int RunSaveCommand(int argc, char** argv) { return RunSaveCommand(argc, argv, std::cin, std::cout, std::cerr); }
