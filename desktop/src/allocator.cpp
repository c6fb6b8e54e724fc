#include "allocator.hpp"

#include <malloc.h>

namespace orv::shell {

// Setting the threshold also turns off glibc's moving of it (and of the trim threshold).
void map_large_blocks_apart() { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes)); }

}  // namespace orv::shell
