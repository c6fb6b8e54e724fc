// Replacing the installed program with a new one, atomically. Blocking; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "host/result.hpp"

namespace orv::update {

// The file this process was started from. After that file has been replaced, still the path it had, so a
// restart runs the new program rather than the old one kept alive by this process.
std::filesystem::path running_program();

// Writes `program` beside `target` (same folder, same file mode), syncs it, reads it back, then renames it over
// `target`, so that the path names either the old or the new program whatever happens. `expected_sha256` is the
// digest of the verified bytes; what lands on disk must match it.
result<void> replace_program(const std::filesystem::path& target, std::span<const std::uint8_t> program,
                             std::span<const std::uint8_t, 32> expected_sha256);

}  // namespace orv::update
