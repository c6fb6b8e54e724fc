// The desktop through GIO: default handlers, XDG folders, the single-instance name, link scheme registration.
#pragma once

#include "../../base/gobject.hpp"
#include "../browser.hpp"
#include "../folders.hpp"
#include "../instance.hpp"
#include "../links.hpp"

// Declared instead of including GIO, since this header only names the type through pointers and
// `GRef`.
typedef struct _GApplication GApplication;

namespace orv::platform::linux_ {

class GioBrowser : public Browser {
 public:
  result<void> open(const std::string& url) override;
};

// The platform builds the web view's data and cache folders and the scheme registry's data home
// from these paths.
class XdgFolders : public Folders {
 public:
  std::filesystem::path data_home() const override;
  std::filesystem::path config_home() const override;
  std::filesystem::path cache_home() const override;
  std::filesystem::path state_home() const override;
  std::filesystem::path downloads() const override;
  std::filesystem::path program() const override;
};

class GioInstanceLock : public InstanceLock {
 public:
  ~GioInstanceLock() override;
  result<InstanceRole> acquire(const std::string& name, const std::vector<std::string>& argv,
                               SecondLaunch on_second_launch) override;
  void release() override;

 private:
  // Static so it can be passed where GLib expects a plain C function pointer; the last argument
  // carries the handler's user data.
  static int on_command_line(GApplication*, void* cmdline, void* data);
  std::string name_;
  SecondLaunch on_second_;
  GRef<GApplication> app_;  // declared last, so it is released before the callback it calls
};

class XdgSchemeRegistry : public SchemeRegistry {
 public:
  // Takes the path by value and moves it in; the platform passes `XdgFolders::data_home()`.
  explicit XdgSchemeRegistry(std::filesystem::path data_home) : data_home_(std::move(data_home)) {}
  void register_handler(const SchemeHandler& handler) override;

 private:
  std::filesystem::path data_home_;
};

}  // namespace orv::platform::linux_
