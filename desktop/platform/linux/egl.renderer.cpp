/*
 * `gl_renderer_name` opens an EGL display, makes a GLES 2 context current without a surface, and
 * reads `GL_RENDERER`. `RendererProbe::start` forks a child that runs it, writes the name into a
 * pipe and exits; the parent keeps the pid and the pipe's read end. `name` reads until end of file
 * within a bound, caches the answer and reaps the child. The destructor kills and reaps any child
 * not yet reaped.
 */
#include "egl.renderer.hpp"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace orv::platform::linux_ {

std::string gl_renderer_name() {
  // Off-screen, as the web view's own process renders: no window system is needed to ask.
  EGLDisplay display = EGL_NO_DISPLAY;
  // The surfaceless platform needs no display server. Without it, the default display is tried.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY) return {};
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return {};
  std::string name;
  if (eglBindAPI(EGL_OPENGL_ES_API)) {
    const EGLint attrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // The context is made without a config. A driver that refuses this leaves `name` empty.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
    if (context != EGL_NO_CONTEXT) {
      if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) name = r;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      eglDestroyContext(display, context);
    }
  }
  // Reached on every path after a successful initialize, so the display is always terminated.
  eglTerminate(display);
  return name;
}

RendererProbe RendererProbe::start() {
  RendererProbe probe;
  probe.started_ = std::chrono::steady_clock::now();
  int fds[2];
  if (pipe(fds) != 0) return probe;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string name = gl_renderer_name();
    // Capped at 512 bytes, the size of the parent's read buffer. A failed write just leaves the
    // parent reading nothing.
    ssize_t unused = write(fds[1], name.data(), std::min<size_t>(name.size(), 512));
    (void)unused;
    // _exit skips the exit handlers and stdio buffers inherited from the parent.
    _exit(0);
  }
  close(fds[1]);
  probe.forked_ =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - probe.started_);
  // Fork failed: `fd_` stays -1, so `name` answers empty at once.
  if (pid < 0) {
    close(fds[0]);
    return probe;
  }
  probe.child_ = pid;
  probe.fd_ = fds[0];
  return probe;
}

// Members start at their defaults and are then swapped, so the source ends with fd and pid -1 and
// its destructor does nothing.
RendererProbe::RendererProbe(RendererProbe&& o) noexcept { *this = std::move(o); }

RendererProbe& RendererProbe::operator=(RendererProbe&& o) noexcept {
  std::swap(child_, o.child_);
  std::swap(fd_, o.fd_);
  std::swap(started_, o.started_);
  std::swap(name_, o.name_);
  std::swap(asked_, o.asked_);
  std::swap(waited_, o.waited_);
  std::swap(forked_, o.forked_);
  return *this;
}

RendererProbe::~RendererProbe() {
  if (fd_ >= 0) close(fd_);
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
}

const std::string& RendererProbe::name(std::chrono::milliseconds bound) {
  // Cached after the first call, even when empty.
  if (name_) return *name_;
  name_.emplace();
  if (fd_ < 0) return *name_;
  using namespace std::chrono;
  const auto from = steady_clock::now();
  const auto deadline = from + bound;
  char buf[512];
  for (;;) {
    // Recomputed on each pass, so all polls together stay within `bound`: with 1000 ms, a first
    // read after 300 ms leaves 700 for the next poll.
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    // A timeout or poll error throws away any partial name.
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
      // A driver that hangs is not waited for: the web view keeps its default.
      name_->clear();
      break;
    }
    const ssize_t n = read(fd_, buf, sizeof buf);
    // Zero means the child closed the pipe by exiting; what was read is kept.
    if (n <= 0) break;
    name_->append(buf, static_cast<size_t>(n));
  }
  const auto now = steady_clock::now();
  waited_ = duration_cast<microseconds>(now - from);
  asked_ = duration_cast<microseconds>(now - started_);
  close(fd_);
  fd_ = -1;
  // The child is killed only if it still exists and gave nothing, and waitpid then reaps it either
  // way.
  if (kill(child_, 0) == 0 && name_->empty()) kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
  // Marked as reaped so the destructor does not kill or wait again.
  child_ = -1;
  return *name_;
}

}  // namespace orv::platform::linux_
