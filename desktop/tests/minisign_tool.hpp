// Keys and signatures made at test time by Debian's minisign tool, in a throw-away folder.
#pragma once

#include "test_support.hpp"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::testing {

// have_minisign checks only that this fixed path exists, not that the tool runs.
inline constexpr const char* kMinisign = "/usr/bin/minisign";

inline bool have_minisign() { return std::filesystem::exists(kMinisign); }

inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_bytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class MinisignKeys {
 public:
  MinisignKeys() { dir_ = make_temp_root("minisign"); }
  ~MinisignKeys() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  MinisignKeys(const MinisignKeys&) = delete;
  MinisignKeys& operator=(const MinisignKeys&) = delete;

  // A fresh key pair without a password; returns the public-key file's text.
  std::string generate(const std::string& name) {
    // -f lets a name be generated again over its old files, and -W leaves the secret key without a
    // password, so no prompt is needed.
    run("-G -f -W -p " + quote(pub(name)) + " -s " + quote(sec(name)));
    return read_text(pub(name));
  }

  // The .minisig text for `message` signed by key `name`: prehashed by default, the legacy form when asked.
  std::string sign(const std::string& name, const std::vector<std::uint8_t>& message, bool legacy = false,
                   const std::string& trusted_comment = "timestamp:1700000000\tfile:orvanet") {
    // counter_ gives each signing its own message file, so a later sign never overwrites a
    // .minisig that an earlier one returned.
    const auto file = dir_ / ("message-" + std::to_string(counter_++));
    write_bytes(file, message);
    run(std::string("-S ") + (legacy ? "-l " : "") + "-s " + quote(sec(name)) + " -t " + quote(trusted_comment) +
        " -m " + quote(file));
    // The tool writes the signature beside the message, named after the message with .minisig
    // added.
    return read_text(file.string() + ".minisig");
  }

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path pub(const std::string& n) const { return dir_ / (n + ".pub"); }
  std::filesystem::path sec(const std::string& n) const { return dir_ / (n + ".key"); }
  // Single quotes make the shell pass a path, or a trusted comment with spaces or tabs, as one
  // argument.
  static std::string quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
  static std::string quote(const std::string& s) { return "'" + s + "'"; }
  void run(const std::string& args) {
    // Input from /dev/null keeps the tool from waiting on a prompt, and its output is discarded;
    // any non-zero exit throws with the arguments, which fails the calling test.
    const std::string cmd = std::string(kMinisign) + " " + args + " </dev/null >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("minisign failed: " + args);
  }

  std::filesystem::path dir_;
  int counter_ = 0;
};

}  // namespace orv::testing
