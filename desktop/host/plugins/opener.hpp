// Opening addresses in the default handler, limited to the configured scope.
#pragma once

#include <optional>
#include <string>

#include "../app.hpp"

namespace orv::host {

// The address to open, or none: it must parse as a URL, and its normalised form must match no deny pattern and
// an allow pattern (whole text, case-sensitive, "*" crosses "/").
std::optional<std::string> opener_target(const Scope& scope, const std::string& url);
bool opener_allows(const Scope& scope, const std::string& url);

class OpenerPlugin : public Plugin {
 public:
  std::string name() const override { return "opener"; }
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;
};

}  // namespace orv::host
