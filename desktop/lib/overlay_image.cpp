#include "overlay_image.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/gobject.hpp"
#include "base64.hpp"

namespace orv::overlay {

namespace {

failure not_png() { return fail("The overlay image is not a readable PNG image."); }
failure too_large() { return fail("The overlay image is too large."); }

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// Every chunk whole and intact, ending with IEND and nothing after it. The decoder alone would accept a
// truncated file and show whatever rows arrived.
bool chunks_intact(std::span<const std::uint8_t> png) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t len = be32(png.data() + at);
    if (len > png.size() - at - 12) return false;
    const std::uint8_t* type = png.data() + at + 4;
    if (crc32(type, 4 + std::size_t{len}) != be32(type + 4 + len)) return false;
    at += 12 + std::size_t{len};
    if (std::memcmp(type, "IEND", 4) == 0) return at == png.size();
  }
  return false;
}

}  // namespace

result<Size> check_png(std::span<const std::uint8_t> png) {
  if (png.size() > kMaxBytes) return too_large();
  // Signature, then the IHDR chunk with the dimensions: refused before the decoder allocates anything.
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 33 || std::memcmp(png.data(), kSignature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
    return not_png();
  const std::uint32_t width = be32(png.data() + 16), height = be32(png.data() + 20);
  if (width == 0 || height == 0) return not_png();
  if (width > kMaxSide || height > kMaxSide) return too_large();
  if (!chunks_intact(png)) return not_png();

  GRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return not_png();
  // Rows the decoder actually produced: it hands out a full-size image even when the pixel data breaks off.
  int rows = 0;
  g_signal_connect(loader.get(), "area-updated",
                   G_CALLBACK(+[](GdkPixbufLoader*, gint, gint y, gint, gint h, gpointer data) {
                     int* r = static_cast<int*>(data);
                     *r = std::max(*r, y + h);
                   }),
                   &rows);
  GErrorBox write_error, close_error;
  bool ok = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), write_error.out());
  // Closing always, so a failed write does not leave the loader complaining when it is released.
  ok = gdk_pixbuf_loader_close(loader.get(), ok ? close_error.out() : nullptr) && ok;
  GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
  if (!pb || rows < static_cast<int>(height) || gdk_pixbuf_get_width(pb) != static_cast<int>(width) ||
      gdk_pixbuf_get_height(pb) != static_cast<int>(height))
    return not_png();
  return Size{static_cast<int>(width), static_cast<int>(height)};
}

result<std::vector<std::uint8_t>> decode_png(std::string_view base64_text) {
  if (base64_text.size() > (kMaxBytes + 2) / 3 * 4) return too_large();
  auto bytes = base64::decode(base64_text);
  if (!bytes) return fail("The overlay image is not base64 text.");
  auto checked = check_png(*bytes);
  if (!checked) return checked.error();
  return std::move(*bytes);
}

}  // namespace orv::overlay
