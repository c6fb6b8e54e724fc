// A status icon with a menu.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../base/result.hpp"

namespace orv::platform {

struct TrayItem {
  std::string id;
  std::string text;
};

struct TraySpec {
  std::string id;
  std::string title;  // the name tray hosts show for the icon
  std::vector<std::uint8_t> icon_png;
  std::vector<TrayItem> items;
  bool menu_on_left_click = false;
  std::function<void(const std::string& item_id)> on_menu;
};

class Tray {
 public:
  virtual ~Tray() = default;
  virtual result<void> build(TraySpec spec) = 0;
};

}  // namespace orv::platform
