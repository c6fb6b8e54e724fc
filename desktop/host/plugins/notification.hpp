// The notification plug-in: permission facts and the plain notification.
#pragma once

#include "../app.hpp"

namespace orv::host {

class NotificationPlugin : public Plugin {
 public:
  std::string name() const override { return "notification"; }
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;
};

}  // namespace orv::host
