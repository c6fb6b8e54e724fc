// Signed updates from the configured feed.
#pragma once

#include "../app.hpp"

namespace orv::host {

class UpdaterPlugin : public Plugin {
 public:
  std::string name() const override { return "updater"; }
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;
};

}  // namespace orv::host
