// Replacing the installed program with a new one, atomically, or handing a package to the system's package
// installer. Blocking; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace orv::update {

// The file this process was started from. After that file has been replaced, still the path it had, so a
// restart runs the new program rather than the old one kept alive by this process.
std::filesystem::path running_program();

// Writes `program` beside `target` (same folder, same file mode), syncs it, reads it back, then renames it over
// `target`, so that the path names either the old or the new program whatever happens. `expected_sha256` is the
// digest of the verified bytes; what lands on disk must match it.
result<void> replace_program(const std::filesystem::path& target, std::span<const std::uint8_t> program,
                             std::span<const std::uint8_t, 32> expected_sha256);

// Writes a verified package to `file`, readable by its owner only, and reads it back: what the installer is handed
// must be exactly the verified bytes.
result<void> write_package(const std::filesystem::path& file, std::span<const std::uint8_t> package,
                           std::span<const std::uint8_t, 32> expected_sha256);

// The command that hands a package file to the system's package installer with the person's consent: pkexec asks
// for it and runs apt-get, each as `find` locates it on the search path; empty when either is missing.
std::vector<std::string> package_installer(const std::filesystem::path& package,
                                           const std::function<std::string(const std::string&)>& find);

// Runs the installer and waits for it; a failure unless it ends with status 0.
result<void> run_installer(const std::vector<std::string>& argv);

}  // namespace orv::update
