// Secure store: write and read of 1, 10 and 100 MiB records, each beside its raw cost measured in the same run: a
// write beside one AES-256-GCM pass plus one fsynced write of the same size, a read beside one read of those bytes
// plus one AES-256-GCM decryption of them. Write and read take turns with their baselines, run by run, so that a
// change in the machine's load falls on both. Prints figures; asserts nothing.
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

std::string record_of(std::size_t bytes) {
  std::string head = R"({"version":1,"items":[],"events":[],"people":[],"areas":[],"pending":[],"pad":")";
  std::string text = head + std::string(bytes - head.size() - 2, 'x') + "\"}";
  return text;
}

void die(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// The last raw write's key, nonce and tag, for the raw read to open it.
unsigned char key[32], nonce[12], tag[16];

// The write's baseline: one AES-256-GCM pass over the text and one fsynced write of as many bytes.
void raw_pass(const fs::path& file, const std::string& text, std::vector<unsigned char>& out) {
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

// The read's baseline: one read of the raw file and one AES-256-GCM decryption of its bytes, tag checked.
void raw_read(const fs::path& file, std::vector<unsigned char>& in, std::vector<unsigned char>& plain) {
  int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) die("cannot open the baseline file");
  std::size_t done = 0;
  for (;;) {
    if (done == in.size()) in.resize(in.size() + (1 << 20));
    ssize_t r = ::read(fd, in.data() + done, in.size() - done);
    if (r < 0) die("baseline read failed");
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  ::close(fd);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0;
  EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce);
  EVP_DecryptUpdate(ctx, plain.data(), &n, in.data(), static_cast<int>(done));
  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, tag);
  if (EVP_DecryptFinal_ex(ctx, plain.data() + n, &n) != 1) die("baseline did not verify");
  EVP_CIPHER_CTX_free(ctx);
}

struct Series {
  std::vector<double> ms;
  void add(const std::function<void()>& once) {
    auto start = Clock::now();
    once();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  Figures figures() {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
  }
};

}  // namespace

int main() {
  const char* given = std::getenv("ORVANET_BENCH_DIR");
  std::string pattern = ((given ? fs::path(given) : fs::temp_directory_path()) / "orvanet-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) die("cannot make a scratch folder");
  const fs::path root = pattern;

  platform::memory::MemoryVault vault;
  store::StoreContext ctx{"main", vault, root / "com.orvanet.app"};
  double load[3] = {0, 0, 0};
  (void)::getloadavg(load, 3);
  std::printf(
      "secure store, median (min-max) in ms, each beside its baseline in alternating runs; ratio = median / baseline "
      "median (goals: write <= 2, read <= 1.5); load average %.2f\n",
      load[0]);
  std::printf("%8s %24s %24s %7s %24s %24s %7s\n", "record", "write", "gcm+fsynced write", "write×", "read",
              "read+gcm decrypt", "read×");
  struct Size {
    std::size_t mib;
    int runs;
  } sizes[] = {{1, 15}, {10, 7}, {100, 3}};
  for (const auto& size : sizes) {
    const std::string ns = "orvanet-workspace-v1:bench-" + std::to_string(size.mib);
    const std::string text = record_of(size.mib << 20);
    if (!store::write_store(ctx, ns, text)) die("first write failed");  // makes the key and the folder
    std::vector<unsigned char> out(text.size()), in(text.size()), plain(text.size());
    Series writes, raw_writes, reads, raw_reads;
    for (int run = 0; run < size.runs; ++run) {
      writes.add([&] {
        auto r = store::write_store(ctx, ns, text);
        if (!r) die(r.message());
      });
      raw_writes.add([&] { raw_pass(root / "baseline.bin", text, out); });
      reads.add([&] {
        auto r = store::read_store(ctx, ns);
        if (!r) die(r.message());
      });
      raw_reads.add([&] { raw_read(root / "baseline.bin", in, plain); });
    }
    Figures write = writes.figures(), base = raw_writes.figures(), read = reads.figures(),
            base_read = raw_reads.figures();
    auto cell = [](const Figures& f) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.1f (%.1f-%.1f)", f.median, f.low, f.high);
      return std::string(buf);
    };
    std::printf("%5zu MiB %24s %24s %7.2f %24s %24s %7.2f\n", size.mib, cell(write).c_str(), cell(base).c_str(),
                write.median / base.median, cell(read).c_str(), cell(base_read).c_str(),
                read.median / base_read.median);
    (void)store::clear_store(ctx, ns);
  }
  fs::remove_all(root);
  return 0;
}
