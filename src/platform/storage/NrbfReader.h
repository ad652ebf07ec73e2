#pragma once
// Reads a .NET binary object-graph stream (MS-NRBF) into an NrbfGraph: records by id, references
// (forward, backward, shared, cyclic) resolved, null runs, any library name. Bad input throws
// NrbfError with the byte offset, the record chain it was in and what was expected.
#include <cstddef>
#include <string_view>

#include "platform/storage/NrbfError.h"
#include "platform/storage/NrbfGraph.h"

namespace engine {

class NrbfReader {
public:
    struct Limits {
        std::size_t maxValues = std::size_t{1} << 24;  // members and elements over the whole graph
        int maxDepth = 128;                             // records nested inside one another
    };

    static NrbfGraph Read(std::string_view bytes);
    static NrbfGraph Read(std::string_view bytes, const Limits& limits);
};

}  // namespace engine
