// How the shell's own allocations of large blocks are served.
#pragma once

#include <cstddef>

namespace orv::shell {

// Blocks from this size on are mapped from the system for themselves and given back when freed.
inline constexpr std::size_t kOwnMappingBytes = 256 * 1024;

// Every save hands the shell the whole record, a little longer than the last, in several copies at once (the
// message, its parsed argument, the sealed text, the file read back). glibc's default raises its mapping threshold
// to the size of each large block freed, so from the second save on those copies come from the heap and the
// workers' arenas instead, where the holes the last record left are too small for the next one: the process grew
// by several records' worth a minute under steady news and never gave it back. A fixed threshold keeps each copy a
// mapping of its own. Called once, before any thread starts.
void map_large_blocks_apart();

}  // namespace orv::shell
