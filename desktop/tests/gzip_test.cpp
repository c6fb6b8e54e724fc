/*
 * Checks that gzip_pieces compresses text in fixed-size pieces through a RunAll callback yet
 * yields a single gzip stream. gunzip inflates the result with zlib and flags a truncated stream
 * or trailing bytes.
 */
#include "host/gzip.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace orv::host {
namespace {

std::string gunzip(const std::string& gz) {
  z_stream z{};
  // Window bits 15 plus 16 make zlib expect a gzip wrapper.
  EXPECT_EQ(inflateInit2(&z, 16 + 15), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(gz.size());
  std::string out;
  char buf[1 << 16];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  }
  EXPECT_EQ(rc, Z_STREAM_END) << "one whole gzip stream";
  EXPECT_EQ(z.avail_in, 0u) << "nothing after it";
  inflateEnd(&z);
  return out;
}

TEST(GzipPieces, AreOneStreamThatInflatesToTheTextAtEverySize) {
  const std::size_t piece = 64u << 10;
  std::string sample = "{\"body\":\"Request number 17: ÅÄÖ 東京 🚀 \\\"quoted\\\"\"},\n";
  std::string text;
  while (text.size() < 5 * piece + 77) text += sample + std::to_string(text.size());
  int batches = 0;
  RunAll run = [&](std::vector<std::function<void()>>& tasks) {
    batches++;
    // Out of order, as workers finish.
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) (*it)();
  };
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, piece - 1, piece, piece + 1, 3 * piece, text.size()}) {
    const std::string in = text.substr(0, size);
    const std::string gz = gzip_pieces(in, run, piece);
    EXPECT_TRUE(gunzip(gz) == in) << size;
    if (size > 3 * piece) EXPECT_LT(gz.size(), in.size() / 2) << "compressed";
  }
  // One RunAll call for each of the seven sizes, the empty input included.
  EXPECT_EQ(batches, 7);
}

}  // namespace
}  // namespace orv::host
