#pragma once
// Writes an NrbfGraph as a .NET binary object-graph stream (MS-NRBF), laid out as the platform's own
// serializer does: the root first, value types inline (negative ids, class metadata once, then
// class-with-id records), every other object later by reference, first in first out.
// A graph whose values do not fit their declared types throws std::invalid_argument.
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/NrbfGraph.h"

namespace engine {

class NrbfWriter {
public:
    NrbfWriter();
    ~NrbfWriter();
    NrbfWriter(NrbfWriter&&) noexcept;
    NrbfWriter& operator=(NrbfWriter&&) noexcept;

    static std::string Write(const NrbfGraph& graph);
    // The same bytes into `out`. Its room and this writer's working room are kept from one call to
    // the next: writing a graph no larger than one written before allocates nothing.
    void WriteInto(const NrbfGraph& graph, std::string& out);
    // Appends `s` as the format writes a string: its length in 7-bit groups, then its bytes.
    static void AppendLengthPrefixed(std::string& out, std::string_view s);

private:
    class Emitter;
    std::unique_ptr<Emitter> emitter_;
};

}  // namespace engine
