// libFuzzer target for the sealed-file reader and the shape check. The first byte picks what the rest is:
//   0  a record text: the shape check must agree with a plain nlohmann parse wherever that parser can judge,
//      its simdjson walk with its streamed check everywhere, and sealing then opening must give the text back
//      exactly when the check passes;
//   1  a sealed file, opened as is, and fed in pieces to the streamed opener, which must answer as the whole does;
//   2  a record text that is sealed, has one byte changed (at the position the next two bytes give) and opened,
//      whole and in pieces.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "src/secure_store.hpp"
#include "src/secure_store_detail.hpp"

using namespace orv;

namespace {

const std::string kNamespace = "orvanet-workspace-v1:fuzz";
const std::uint8_t kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

void check(bool holds) {
  if (!holds) std::abort();
}

// The shape as judged on a parsed tree, for texts nlohmann accepts.
bool tree_shape_ok(const json& v) {
  if (!v.is_object()) return false;
  auto version = v.find("version");
  if (version == v.end() || !(version->is_number_integer() || version->is_number_unsigned())) return false;
  for (const char* member : {"items", "events", "people", "areas", "pending"}) {
    auto it = v.find(member);
    if (it == v.end() || !it->is_array()) return false;
  }
  return true;
}

std::string verdict(const result<store::detail::StoreFacts>& r) {
  if (!r) return r.message();
  return r->privacy_cleanup_pending ? "ok, pending" : "ok";
}

void fuzz_text(std::string_view text) {
  auto shape = store::check_store_shape(text);
  const std::string streamed = verdict(store::detail::inspect_store_text_streamed(text));
  check(verdict(store::detail::inspect_store_text(text)) == streamed);
  if (auto walked = store::detail::inspect_store_text_walked(text)) check(verdict(*walked) == streamed);
  const bool bom = text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0;
  // nlohmann skips a leading byte order mark and stops at a NUL byte: there it judges another text.
  const bool nul = text.find('\0') != std::string_view::npos;
  if (!bom && !nul && json::accept(text.begin(), text.end())) {
    json tree = json::parse(text.begin(), text.end());
    check(shape.ok() == tree_shape_ok(tree));
  }
  auto sealed = store::seal_store(kKey, kNamespace, text);
  check(sealed.ok());
  auto opened = store::open_sealed_store(kKey, kNamespace, *sealed);
  check(opened.ok() == shape.ok());
  if (opened) check(*opened == text);
}

// The streamed opener, fed pieces of sizes that cycle through the ones around its 16 held-back bytes, answers as
// decrypt_sealed on the whole file does.
void check_pieces(std::span<const std::uint8_t> file, std::optional<std::string_view> expected) {
  auto whole = store::detail::decrypt_sealed(kKey, kNamespace, file);
  const std::string answer = !whole ? whole.message() : !expected || *whole == *expected ? "same" : "different";
  store::detail::SealedStream stream(kKey, kNamespace, expected);
  static constexpr std::size_t kSizes[] = {1, 15, 16, 17, 3, 40, 2};
  std::size_t at = 0;
  for (std::size_t k = 0; at < file.size(); ++k) {
    const std::size_t n = std::min(kSizes[k % std::size(kSizes)], file.size() - at);
    stream.feed(file.data() + at, n);
    at += n;
  }
  auto pieces = stream.finish();
  check((!pieces ? pieces.message() : *pieces ? "same" : "different") == answer);
}

void fuzz_flipped(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  std::size_t at = (std::size_t{data[0]} << 8) | data[1];
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  auto sealed = store::seal_store(kKey, kNamespace, text);
  check(sealed.ok());
  if (at >= sealed->size()) return;
  check_pieces(*sealed, text);
  (*sealed)[at] ^= 0x01;
  check(!store::open_sealed_store(kKey, kNamespace, *sealed).ok());
  check_pieces(*sealed, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0] % 3;
  ++data;
  --size;
  if (mode == 0) fuzz_text(std::string_view(reinterpret_cast<const char*>(data), size));
  if (mode == 1) {
    (void)store::open_sealed_store(kKey, kNamespace, std::span<const std::uint8_t>(data, size));
    check_pieces(std::span<const std::uint8_t>(data, size), std::nullopt);
  }
  if (mode == 2) fuzz_flipped(data, size);
  return 0;
}
