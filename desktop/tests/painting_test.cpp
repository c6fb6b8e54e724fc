/*
 * Checks how the painting mode is chosen. A GL renderer name naming llvmpipe, softpipe or
 * SwiftShader, in any letter case, selects CPU painting, while hardware, virgl and empty names
 * keep WebKit's default. An environment word counts only when it is exactly "cpu" or "gpu". A
 * probe's renderer name matches this process's own answer and is held once.
 */
#include "src/painting.hpp"

#include <gtest/gtest.h>

#include "platform/linux/egl.renderer.hpp"

namespace orv::shell {
namespace {

TEST(Painting, PaintsOnTheCpuOnlyUnderASoftwareRenderer) {
  const struct {
    const char* renderer;
    Painting painting;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", Painting::cpu},
      {"softpipe", Painting::cpu},
      {"Google SwiftShader", Painting::cpu},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", Painting::cpu},
      {"LLVMPIPE", Painting::cpu},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Painting::webkit_default},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", Painting::webkit_default},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", Painting::webkit_default},
      {"virgl (Intel(R) UHD Graphics)", Painting::webkit_default},
      // No GL answered: WebKit decides as it always does.
      {"", Painting::webkit_default},
  };
  for (const auto& c : cases) EXPECT_EQ(painting_for(c.renderer), c.painting) << c.renderer;
}

TEST(Painting, TakesTheEnvironmentsWordEitherWay) {
  EXPECT_EQ(painting_override("cpu"), Painting::cpu);
  EXPECT_EQ(painting_override("gpu"), Painting::webkit_default);
  // Matching here is exact and case-sensitive, unlike the renderer check, so "CPU" is no override.
  for (const char* other : {"", "1", "CPU", "software", "yes"})
    EXPECT_EQ(painting_override(other), std::nullopt) << other;
  EXPECT_EQ(painting_override(nullptr), std::nullopt);
}

TEST(Painting, AsksTheRendererInAChildProcessOnce) {
  auto probe = platform::linux_::RendererProbe::start();
  const std::string first = probe.name();
  // What this process would be told itself, and the same answer again without asking anew.
  EXPECT_EQ(first, platform::linux_::gl_renderer_name());
  // Equal addresses show that name() hands back a reference to one stored string rather than
  // asking again.
  EXPECT_EQ(&probe.name(), &probe.name());
  EXPECT_GE(probe.asked_for(), probe.waited_for());
}

}  // namespace
}  // namespace orv::shell
