// Reading a page command's arguments, with the host's rejection naming the command and the argument.
#pragma once

#include <optional>
#include <string>

#include "../base/json.hpp"
#include "../base/result.hpp"

namespace orv::host {

inline failure invalid_args(const std::string& command, const std::string& key, const std::string& why) {
  return fail("invalid args `" + key + "` for command `" + command + "`: " + why);
}

inline failure unknown_command(const std::string& command) { return fail("Command " + command + " not found"); }

// A required text argument.
inline result<std::string> arg_string(const json& args, const std::string& command, const std::string& key) {
  if (!args.is_object() || !args.contains(key) || args.at(key).is_null())
    return invalid_args(command, key, "command " + command + " missing required key " + key);
  const json& v = args.at(key);
  if (!v.is_string()) return invalid_args(command, key, "expected a string");
  return v.get<std::string>();
}

// An optional text argument: absent and null are the same.
inline result<std::optional<std::string>> arg_optional_string(const json& args, const std::string& command,
                                                              const std::string& key) {
  if (!args.is_object() || !args.contains(key) || args.at(key).is_null()) return std::optional<std::string>{};
  const json& v = args.at(key);
  if (!v.is_string()) return invalid_args(command, key, "expected a string or null");
  return std::optional<std::string>{v.get<std::string>()};
}

// An optional flag: absent and null are false.
inline result<bool> arg_optional_bool(const json& args, const std::string& command, const std::string& key) {
  if (!args.is_object() || !args.contains(key) || args.at(key).is_null()) return false;
  const json& v = args.at(key);
  if (!v.is_boolean()) return invalid_args(command, key, "expected a boolean or null");
  return v.get<bool>();
}

// A required argument of any JSON kind.
inline result<json> arg_value(const json& args, const std::string& command, const std::string& key) {
  if (!args.is_object() || !args.contains(key))
    return invalid_args(command, key, "command " + command + " missing required key " + key);
  return args.at(key);
}

}  // namespace orv::host
