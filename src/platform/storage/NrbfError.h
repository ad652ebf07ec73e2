#pragma once
// A malformed object-graph stream: where (byte offset), in which record, and what was expected.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

class NrbfError : public std::runtime_error {
public:
    NrbfError(std::size_t offset, std::string record, const std::string& problem)
        : std::runtime_error("offset " + std::to_string(offset) + ", " +
                             (record.empty() ? std::string("stream") : record) + ": " + problem),
          offset_(offset), record_(std::move(record)), problem_(problem) {}

    std::size_t offset() const { return offset_; }
    const std::string& record() const { return record_; }
    const std::string& problem() const { return problem_; }

private:
    std::size_t offset_;
    std::string record_;
    std::string problem_;
};

}  // namespace engine
