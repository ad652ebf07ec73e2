#pragma once
// The legacy data component: on a first run without a save file it supplies the record of an older
// build, read from "data.json" in the application data directory, else its own configured value.
#include <cstddef>
#include <string>

#include "platform/engine/Component.h"
#include "save/GameData.h"

namespace game {

class Data : public engine::Behaviour<Data> {
public:
    static constexpr const char* kTypeName = "Data";
    static constexpr const char* kFileName = "data.json";
    // The record of an older build is about a kilobyte; a larger file is refused without being read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // The legacy layout: the fifteen fields of GameData with the same names, types and order.
    struct DataStruct : GameData {};

    DataStruct _data = FirstRunData();  // returned when no legacy file can be read

    // The progression store's first-run record in the legacy layout: the default of `_data`.
    static DataStruct FirstRunData();

    // The parsed legacy file (missing keys leave zero, false or null arrays), or `_data`.
    DataStruct GetOldData();
    static std::string FilePath();
};

}  // namespace game
