/*
 * Tests the window plugin's overlay icon, badge count and user attention commands against a shell
 * that runs the app with a "main" and an "other" window. Helpers build real PNGs with GdkPixbuf
 * and derive damaged variants from them. Each test sends commands through `call` and checks both
 * the reply text and the state the shell records for the main window.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "host_plugin_fixture.hpp"
#include "lib/base64.hpp"
#include "lib/overlay_image.hpp"

namespace orv::host {
namespace {

using orv::testing::answer_text;
using ::testing::HasSubstr;

// A PNG of the given size; `noise` makes it incompressible (large on disk).
std::vector<std::uint8_t> png(int width, int height, bool noise = false) {
  // The pixbuf is RGBA at 8 bits per channel, so every byte of pixel memory is later overwritten
  // by the noise loop.
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  gdk_pixbuf_fill(pb, 0xd93a2bff);
  if (noise) {
    std::mt19937 rng(7);
    guchar* px = gdk_pixbuf_get_pixels(pb);
    // The count is rowstride times height, which covers any row padding as well as the pixels.
    const std::size_t n = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pb)) * height;
    for (std::size_t i = 0; i < n; ++i) px[i] = static_cast<guchar>(rng());
  }
  gchar* buf = nullptr;
  gsize len = 0;
  // The buffer comes from GLib and is freed with g_free once copied, and the pixbuf is released
  // after that.
  gdk_pixbuf_save_to_buffer(pb, &buf, &len, "png", nullptr, nullptr);
  std::vector<std::uint8_t> out(buf, buf + len);
  g_free(buf);
  g_object_unref(pb);
  return out;
}

// Standard reflected CRC-32 as used for PNG chunks, computed bit by bit with no lookup table.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// The PNG with its pixel data replaced by bytes that are no compressed stream, every checksum still right.
std::vector<std::uint8_t> with_garbage_pixels(std::vector<std::uint8_t> png) {
  // Chunk walk starts after the 8-byte PNG signature; each chunk spans 4 length bytes, 4 type
  // bytes, its data and a 4-byte CRC, hence the step of 12 plus len.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t len = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    std::uint8_t* type = png.data() + at + 4;
    if (std::memcmp(type, "IDAT", 4) == 0) {
      for (std::uint32_t i = 0; i < len; ++i) type[4 + i] = static_cast<std::uint8_t>(0xa5 ^ i);
      // The CRC covers type and data, so rewriting it keeps the damage inside the compressed
      // stream rather than in chunk checksums.
      const std::uint32_t c = crc32(type, 4 + len);
      for (int k = 0; k < 4; ++k) type[4 + len + k] = static_cast<std::uint8_t>(c >> (24 - 8 * k));
    }
    at += 12 + len;
  }
  return png;
}

std::string b64(const std::vector<std::uint8_t>& bytes) { return base64::encode(bytes); }

class WindowCommands : public ::testing::Test {
 protected:
  // A second window labelled "other" is created so tests can send commands from a window that is
  // not main.
  void SetUp() override {
    ASSERT_TRUE(shell.app.build().ok());
    ASSERT_TRUE(shell.app.start().ok());
    WindowConfig other;
    other.label = "other";
    other.document = "index.html";
    ASSERT_TRUE(shell.app.create_window(other).ok());
  }
  // Prefixes the plugin's command namespace and sends from the main window unless told otherwise.
  result<json> call(const std::string& command, const json& args, const std::string& from = "main") {
    return shell.call("plugin:window|" + command, args, from);
  }
  orv::testing::PluginShell shell{{}, orv::testing::make_plugin_root()};
};

TEST_F(WindowCommands, OverlayIconTakesASmallPngFromTheMainWindowAndNullRemovesIt) {
  const auto image = png(32, 32);
  EXPECT_EQ(answer_text(call("set_overlay_icon", {{"value", b64(image)}})), "null");
  EXPECT_EQ(shell.window("main")->overlay_png, image);
  EXPECT_EQ(answer_text(call("set_overlay_icon", {{"value", nullptr}})), "null");
  EXPECT_TRUE(shell.window("main")->overlay_png.empty());
  // An empty argument object is also answered with null.
  EXPECT_EQ(answer_text(call("set_overlay_icon", json::object())), "null");
}

TEST_F(WindowCommands, OverlayIconRefusesBadImagesAndOtherWindowsWithoutTouchingTheWindow) {
  const auto good = png(32, 32);
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto corrupted = good;
  // Flipping bits from byte 40 up to 16 bytes before the end leaves the signature and trailing
  // bytes intact while breaking data and CRCs in between.
  for (std::size_t i = 40; i < corrupted.size() - 16; ++i) corrupted[i] ^= 0x5a;
  auto huge_header = good;  // claims 100000 by 100000 pixels
  // Offsets 16 and 20 are the width and height fields of the PNG header chunk.
  for (int i : {16, 20}) {
    huge_header[i] = 0x00, huge_header[i + 1] = 0x01, huge_header[i + 2] = 0x86, huge_header[i + 3] = 0xa0;
  }
  const std::string jpeg_like =
      base64::encode(std::vector<std::uint8_t>{0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F'});
  const auto too_wide = png(overlay::kMaxSide + 1, 1);
  const auto too_heavy = png(200, 200, true);
  ASSERT_GT(too_heavy.size(), overlay::kMaxBytes);

  struct Case {
    const char* what;
    json args;
    const char* from;
    const char* refusal;
  } cases[] = {
      {"not base64", {{"value", "%%%"}}, "main", "not base64"},
      {"text, not an image", {{"value", b64({'h', 'i', '!', '!'})}}, "main", "not a readable PNG"},
      {"another format", {{"value", jpeg_like}}, "main", "not a readable PNG"},
      {"truncated", {{"value", b64(truncated)}}, "main", "not a readable PNG"},
      {"corrupted pixels", {{"value", b64(corrupted)}}, "main", "not a readable PNG"},
      {"garbage pixel data", {{"value", b64(with_garbage_pixels(good))}}, "main", "not a readable PNG"},
      {"header claiming a huge image", {{"value", b64(huge_header)}}, "main", "too large"},
      {"too wide", {{"value", b64(too_wide)}}, "main", "too large"},
      {"too many bytes", {{"value", b64(too_heavy)}}, "main", "too large"},
      {"bytes as numbers", {{"value", json(good)}}, "main", "`value`"},
      {"from another window", {{"value", b64(good)}}, "other", "Only the main window"},
      {"another window naming main", {{"value", b64(good)}, {"label", "main"}}, "other", "Only the main window"},
  };
  // The icon is set to a known image first so each refusal can be checked as leaving it unchanged,
  // and the log is cleared so the final check sees only what the refusals produced.
  ASSERT_EQ(answer_text(call("set_overlay_icon", {{"value", b64(good)}})), "null");
  shell.mem.windows.log.clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(answer_text(call("set_overlay_icon", c.args, c.from)), HasSubstr(c.refusal));
    EXPECT_EQ(shell.window("main")->overlay_png, good);
  }
  // No refused call may leave any entry in the windows log.
  EXPECT_TRUE(shell.mem.windows.log.entries.empty());
}

TEST_F(WindowCommands, BadgeCountTakesACountOrNullAndUrgencyFollowsTheRequest) {
  EXPECT_EQ(answer_text(call("set_badge_count", {{"value", 7}})), "null");
  EXPECT_EQ(shell.window("main")->badge_count, 7);
  EXPECT_EQ(answer_text(call("set_badge_count", {{"value", nullptr}})), "null");
  EXPECT_EQ(shell.window("main")->badge_count, std::nullopt);
  // Negative, fractional, string and the largest 64-bit value are all refused with an error naming
  // `value`.
  for (const json& bad : {json(-1), json(2.5), json("3"), json(18446744073709551615ull)})
    EXPECT_THAT(answer_text(call("set_badge_count", {{"value", bad}})), HasSubstr("`value`")) << bad.dump();

  // Any non-null value marks the window urgent; null clears it.
  EXPECT_EQ(answer_text(call("request_user_attention", {{"value", 2}})), "null");
  EXPECT_TRUE(shell.window("main")->urgent);
  EXPECT_EQ(answer_text(call("request_user_attention", {{"value", nullptr}})), "null");
  EXPECT_FALSE(shell.window("main")->urgent);
}

}  // namespace
}  // namespace orv::host
