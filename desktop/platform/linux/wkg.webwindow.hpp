// GTK 3 windows holding one WebKitGTK 4.1 web view each, and the app scheme they load from.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../window.hpp"

namespace orv::platform::linux_ {

class WkgWindowSystem : public WindowSystem {
 public:
  // Web storage persists under data_dir; automation lets a WebDriver session control the main view;
  // paint_on_cpu (asked once, at the first window) makes the web views paint on the CPU instead of WebKit's way.
  WkgWindowSystem(std::filesystem::path data_dir, std::filesystem::path cache_dir, bool automation,
                  std::function<bool()> paint_on_cpu = {});
  ~WkgWindowSystem() override;
  result<void> register_scheme(const std::string& scheme,
                               std::function<AssetResponse(const SchemeRequest&)> serve) override;
  result<std::unique_ptr<WebWindow>> create(const WindowSpec& spec, WindowHandlers handlers) override;
  result<void> set_theme(const std::optional<std::string>& theme) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv::platform::linux_
