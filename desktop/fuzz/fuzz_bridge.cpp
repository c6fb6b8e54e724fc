// libFuzzer target for the bridge: whatever a page posts is answered exactly once with a well-formed envelope,
// and whatever path it asks of the app scheme gets an answer, never a crash.
#include <glib.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/app.hpp"
#include "host/assets.hpp"
#include "host/bridge.hpp"
#include "platform/memory/memory.hpp"

namespace orv::host {
AppConfig base_context();
}

namespace {

struct World {
  std::filesystem::path root;
  orv::platform::memory::MemoryPlatform mem;
  orv::host::App app;
  World() : root(make_root()), mem(root), app(mem.platform(), orv::host::base_context(), {}) {
    if (!app.build() || !app.start()) std::abort();
  }
  static std::filesystem::path make_root() {
    std::string t = (std::filesystem::temp_directory_path() / "orvanet-fuzz-XXXXXX").string();
    if (!mkdtemp(t.data())) std::abort();
    return t;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  std::string text(reinterpret_cast<const char*>(data), size);
  auto* w = world->mem.windows.find("main");
  int answers = 0;
  std::string reply;
  w->post_from_page(text, [&](std::string r) {
    ++answers;
    reply = std::move(r);
  });
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  if (answers != 1) {
    std::fprintf(stderr, "answered %d times\n", answers);
    std::abort();
  }
  auto env = orv::json::parse(reply, nullptr, false);
  if (env.is_discarded() || !env.is_object() || !env.contains("ok")) std::abort();
  (void)orv::host::serve_asset(world->app.config(), text);
  return 0;
}
