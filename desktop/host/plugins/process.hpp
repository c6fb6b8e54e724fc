// Restarting the program (after an update).
#pragma once

#include "../app.hpp"

namespace orv::host {

class ProcessPlugin : public Plugin {
 public:
  explicit ProcessPlugin(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  std::string name() const override { return "process"; }
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;

 private:
  std::vector<std::string> argv_;
};

}  // namespace orv::host
