// One instance per user: a second launch hands its arguments and working folder over and ends.
#pragma once

#include "../app.hpp"

namespace orv::host {

class SingleInstancePlugin : public Plugin {
 public:
  SingleInstancePlugin(std::vector<std::string> argv, platform::SecondLaunch on_second)
      : argv_(std::move(argv)), on_second_(std::move(on_second)) {}
  std::string name() const override { return "single-instance"; }
  result<void> start(App& app) override;
  void set_callback(platform::SecondLaunch on_second) { on_second_ = std::move(on_second); }
  bool invoke(App&, const std::string&, const json&, const CallContext&, Reply&) override { return false; }

 private:
  std::vector<std::string> argv_;
  platform::SecondLaunch on_second_;
};

}  // namespace orv::host
