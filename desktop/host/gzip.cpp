/*
 * Builds one gzip stream from text split into pieces, which are deflated independently by
 * caller-supplied tasks, each also computing its piece's CRC-32. The pieces are then concatenated
 * after a fixed header, and the CRCs are folded with crc32_combine into one trailer value. The
 * tasks write into vectors captured by reference, so run_all must finish every task before it
 * returns.
 */
#include "gzip.hpp"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace orv::host {

namespace {

// One raw deflate piece: flushed to a byte boundary, and closed only when it is the last.
std::string deflate_piece(std::string_view in, bool last) {
  z_stream z{};
  // Level 1 with windowBits -15 gives the fastest raw deflate with no zlib wrapper, since
  // gzip_pieces writes the gzip framing itself.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound plus slack lets a single deflate call consume the whole piece.
  std::string out(deflateBound(&z, static_cast<uLong>(in.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // Z_SYNC_FLUSH ends a middle piece on a byte boundary without a final block, so the next piece's
  // blocks follow directly.
  deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

void put32(std::string& out, uLong v) {
  for (int i = 0; i < 4; i++) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

std::string gzip_pieces(std::string_view text, const RunAll& run_all, std::size_t piece) {
  // Each piece is at least 64 KiB. With the default 2 MiB, a 5 MiB text gives three pieces, the
  // last of 1 MiB; empty text still gives one finished, empty piece.
  piece = std::max<std::size_t>(piece, 64u << 10);
  const std::size_t count = std::max<std::size_t>(1, (text.size() + piece - 1) / piece);
  std::vector<std::string> parts(count);
  std::vector<uLong> crcs(count);
  std::vector<std::function<void()>> tasks;
  for (std::size_t i = 0; i < count; i++) {
    tasks.push_back([&, i] {
      const std::string_view in = text.substr(i * piece, piece);
      parts[i] = deflate_piece(in, i + 1 == count);
      crcs[i] = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size()));
    });
  }
  run_all(tasks);
  // This is the gzip header: deflate method, no flags, zero modification time and unknown OS.
  std::string out("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
  uLong crc = crc32(0, nullptr, 0);
  std::size_t size = 10 + 8;
  for (const auto& p : parts) size += p.size();
  out.reserve(size);
  for (std::size_t i = 0; i < count; i++) {
    out += parts[i];
    const std::size_t len = std::min(piece, text.size() - std::min(text.size(), i * piece));
    crc = crc32_combine(crc, crcs[i], static_cast<z_off_t>(len));
  }
  put32(out, crc);
  // The trailer holds the length modulo 2^32, little-endian like the CRC.
  put32(out, static_cast<uLong>(text.size() & 0xffffffffu));
  return out;
}

}  // namespace orv::host
