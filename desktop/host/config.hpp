// The application's fixed configuration, generated at build time and compiled in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::host {

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
};

struct WindowConfig {
  std::string label;
  std::string document;  // path inside the embedded client, e.g. "index.html"
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool centered = true;
  bool resizable = true;
  bool native_file_drop = false;
  bool visible = true;
};

struct GrantEntry {
  std::string plugin;
  std::string command;
};

struct Grant {
  std::vector<std::string> windows;  // labels the grant applies to
  bool embedded_only = true;         // remote pages get nothing
  std::vector<GrantEntry> commands;
};

struct Scope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;  // base64 of the minisign public-key text
  std::string install_mode;
  std::string ca_file;  // test builds only: the certificate the feed is checked against instead of the system store
};

struct Asset {
  std::string_view path;  // without leading "/", e.g. "index.html"
  std::string_view mime;
  const std::uint8_t* data = nullptr;  // brotli-compressed
  std::size_t size = 0;
  std::size_t original_size = 0;
};

struct AppConfig {
  Identity identity;
  WindowConfig window;
  std::string csp;
  Grant grant;
  Scope opener;
  Scope fs;
  std::vector<std::string> deep_link_schemes;
  UpdaterConfig updater;
  std::vector<std::string> icons;
  std::vector<std::uint8_t> default_icon_png;
  std::string app_scheme;  // the custom scheme serving the embedded client
  std::string app_host;
  std::vector<Asset> assets;
};

// Built by the generated source; large (it carries the asset table).
AppConfig generate_context();

}  // namespace orv::host
