// gzip for texts the page fetches through the app scheme: compressed in pieces side by side on the worker pool,
// joined into one ordinary gzip stream (each piece ends on a byte boundary, the last one ends the stream).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::host {

// Runs every task of a batch and returns once all are done (the pool's workers, or the caller itself).
using RunAll = std::function<void(std::vector<std::function<void()>>&)>;

// The gzip stream of `text` at the fastest level, one piece of about `piece` bytes per task.
std::string gzip_pieces(std::string_view text, const RunAll& run_all, std::size_t piece = 2u << 20);

}  // namespace orv::host
