// Opening addresses in the default handler, limited to the configured scope.
#pragma once

#include "../app.hpp"

namespace orv::host {

// Deny patterns first, then allow; whole text, case-sensitive, "*" crosses "/".
bool opener_allows(const Scope& scope, const std::string& url);

class OpenerPlugin : public Plugin {
 public:
  std::string name() const override { return "opener"; }
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;
};

}  // namespace orv::host
