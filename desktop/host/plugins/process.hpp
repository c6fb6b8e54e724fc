// Restarting the program (after an update).
#pragma once

#include <filesystem>

#include "../app.hpp"

namespace orv::host {

class ProcessPlugin : public Plugin {
 public:
  explicit ProcessPlugin(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  std::string name() const override { return "process"; }
  result<void> start(App& app) override;
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;

 private:
  std::vector<std::string> argv_;
  std::filesystem::path program_;  // taken at start, before an update can replace the file
};

}  // namespace orv::host
