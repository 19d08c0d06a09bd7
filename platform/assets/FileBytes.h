#pragma once
// Whole-file reads with a size cap, so that a wrong path (a device, a huge file) cannot make the
// asset system allocate without bound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tirna {

// The file's bytes, or nothing with the reason in `error` (a missing file, a loop of symbolic links,
// a directory, a file larger than `maxBytes`, a read error).
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path, std::size_t maxBytes,
                                                       std::string& error);

}  // namespace tirna
