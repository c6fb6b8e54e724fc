// Drives the secure store from its own process, for tests that kill it or read its files from outside.
//
//   store_crash_writer loop <app-data> <namespace> <key-hex> <first-version> <pad-bytes>
//       Writes records of versions first, first+1, ... until killed, each third one a privacy write; prints each
//       version on its own line once its write has succeeded. The key is handed in; the vault is in memory.
//   store_crash_writer write <app-data> <namespace> <record-file>
//       One write of the file's text, through the Secret Service.
//   store_crash_writer read <app-data> <namespace>
//       Prints the read answer as JSON, through the Secret Service.
//
// Exit status 0 on success; 1 with the refusal on standard error.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/linux/libsecret.vault.hpp"
#include "platform/memory/memory.hpp"
#include "src/secure_store.hpp"

using namespace orv;

namespace {

int usage() {
  std::cerr << "usage: store_crash_writer loop|write|read <app-data> <namespace> ...\n";
  return 2;
}

int refused(const std::string& message) {
  std::cerr << message << "\n";
  return 1;
}

std::vector<std::uint8_t> from_hex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

int loop(const std::filesystem::path& data, const std::string& ns, const std::string& key_hex, long long first,
         std::size_t pad) {
  platform::memory::MemoryVault vault;
  vault.entries[{store::kVaultService, "key:" + *store::namespace_digest(ns)}] = {from_hex(key_hex), false};
  store::StoreContext ctx{"main", vault, data};
  const std::string filler(pad, 'x');
  for (long long version = first;; ++version) {
    std::string value = "{\"version\":" + std::to_string(version) +
                        ",\"items\":[],\"events\":[],\"people\":[],\"areas\":[],\"pending\":[]" +
                        (version % 3 == 0 ? ",\"privacyCleanupPending\":true" : "") + ",\"pad\":\"" + filler + "\"}";
    auto written = store::write_store(ctx, ns, value);
    if (!written) return refused(written.message());
    std::string line = std::to_string(version) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::string mode = argv[1];
  const std::filesystem::path data = argv[2];
  const std::string ns = argv[3];
  if (mode == "loop" && argc == 7) return loop(data, ns, argv[4], std::stoll(argv[5]), std::stoul(argv[6]));

  platform::LibsecretVault vault;
  store::StoreContext ctx{"main", vault, data};
  if (mode == "write" && argc == 5) {
    std::ifstream in(argv[4], std::ios::binary);
    if (!in) return refused("cannot read the record file");
    std::string value((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto written = store::write_store(ctx, ns, value);
    return written ? 0 : refused(written.message());
  }
  if (mode == "read" && argc == 4) {
    auto read = store::read_store(ctx, ns);
    if (!read) return refused(read.message());
    std::cout << read->dump() << "\n";
    return 0;
  }
  return usage();
}
