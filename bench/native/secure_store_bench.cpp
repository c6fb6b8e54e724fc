// Secure store: write and read of 1, 10 and 100 MiB records, beside the raw cost of one AES-256-GCM pass plus one
// fsynced write of the same size, measured in the same run. Prints figures; asserts nothing.
//   ORVANET_BENCH_DIR  folder for the store files (default: the system temporary folder)
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory/memory.hpp"
#include "src/secure_store.hpp"

using namespace orv;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
  double median, low, high;  // milliseconds
};

Figures measure(int runs, const std::function<void()>& once) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    once();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

std::string record_of(std::size_t bytes) {
  std::string head = R"({"version":1,"items":[],"events":[],"people":[],"areas":[],"pending":[],"pad":")";
  std::string text = head + std::string(bytes - head.size() - 2, 'x') + "\"}";
  return text;
}

void die(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// The baseline: one AES-256-GCM pass over the text and one fsynced write of as many bytes.
void raw_pass(const fs::path& file, const std::string& text, std::vector<unsigned char>& out) {
  unsigned char key[32], nonce[12], tag[16];
  RAND_bytes(key, sizeof key);
  RAND_bytes(nonce, sizeof nonce);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce);
  EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  EVP_EncryptFinal_ex(ctx, out.data() + n, &n);
  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag);
  EVP_CIPHER_CTX_free(ctx);
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) die("cannot open the baseline file");
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t w = ::write(fd, out.data() + done, out.size() - done);
    if (w <= 0) die("baseline write failed");
    done += static_cast<std::size_t>(w);
  }
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int main() {
  const char* given = std::getenv("ORVANET_BENCH_DIR");
  std::string pattern = ((given ? fs::path(given) : fs::temp_directory_path()) / "orvanet-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) die("cannot make a scratch folder");
  const fs::path root = pattern;

  platform::memory::MemoryVault vault;
  store::StoreContext ctx{"main", vault, root / "com.orvanet.app"};
  std::printf("secure store, median (min-max) in ms; ratio = median / baseline median\n");
  std::printf("%8s %26s %26s %26s %7s %7s\n", "record", "write", "read", "baseline (gcm+fsync)", "write×",
              "read×");
  struct Size {
    std::size_t mib;
    int runs;
  } sizes[] = {{1, 15}, {10, 7}, {100, 3}};
  for (const auto& size : sizes) {
    const std::string ns = "orvanet-workspace-v1:bench-" + std::to_string(size.mib);
    const std::string text = record_of(size.mib << 20);
    if (!store::write_store(ctx, ns, text)) die("first write failed");  // makes the key and the folder
    Figures write = measure(size.runs, [&] {
      auto r = store::write_store(ctx, ns, text);
      if (!r) die(r.message());
    });
    Figures read = measure(size.runs, [&] {
      auto r = store::read_store(ctx, ns);
      if (!r) die(r.message());
    });
    std::vector<unsigned char> out(text.size());
    Figures base = measure(size.runs, [&] { raw_pass(root / "baseline.bin", text, out); });
    auto cell = [](const Figures& f) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.1f (%.1f-%.1f)", f.median, f.low, f.high);
      return std::string(buf);
    };
    std::printf("%5zu MiB %26s %26s %26s %7.2f %7.2f\n", size.mib, cell(write).c_str(), cell(read).c_str(),
                cell(base).c_str(), write.median / base.median, read.median / base.median);
    (void)store::clear_store(ctx, ns);
  }
  fs::remove_all(root);
  return 0;
}
