// The orvanet:// link scheme: registration for the current user, the current link, new-link announcements.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "../app.hpp"

namespace orv::host {

inline constexpr const char* kDeepLinkEvent = "deep-link://new-url";

class DeepLinkPlugin : public Plugin {
 public:
  explicit DeepLinkPlugin(std::vector<std::string> launch_argv) : launch_argv_(std::move(launch_argv)) {}
  std::string name() const override { return "deep-link"; }
  result<void> start(App& app) override;
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;

  // A launch whose single argument is a link of a registered scheme becomes the current link and is announced.
  void handle_argv(App& app, const std::vector<std::string>& argv);
  const std::optional<std::string>& current() const { return current_; }

  // The link a launch carries, if any.
  static std::optional<std::string> link_in(const std::vector<std::string>& argv,
                                            const std::vector<std::string>& schemes);

 private:
  std::vector<std::string> launch_argv_;
  std::optional<std::string> current_;
};

}  // namespace orv::host
