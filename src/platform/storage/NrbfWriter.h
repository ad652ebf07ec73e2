#pragma once
// Writes an NrbfGraph as a .NET binary object-graph stream (MS-NRBF), laid out as the platform's own
// serializer does: the root first, value types inline (negative ids, class metadata once, then
// class-with-id records), every other object later by reference, first in first out.
// A graph whose values do not fit their declared types throws std::invalid_argument.
#include <string>

#include "platform/storage/NrbfGraph.h"

namespace engine {

class NrbfWriter {
public:
    static std::string Write(const NrbfGraph& graph);
};

}  // namespace engine
