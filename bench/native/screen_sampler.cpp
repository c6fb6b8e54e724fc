// Times what a person sees: starts a program, finds its window on the X display and reads the window's pixels
// every time the server says it was drawn (and every few milliseconds besides), until the program ends or its
// screen has settled. Printed on standard output, in ms from the launch:
//   text_ms     first frame with any ink (the bare window's text)
//   bar_ms      first frame with the boot mark's bar
//   mark_ms     first frame with the boot mark whole (its image above its bar)
//   content_ms  first frame with ink outside the mark's place in the middle
//   screen_ms   first frame with at least 80 % of the last frame's ink outside the middle (the first screen)
// A moment that never came prints as -1. The program's own standard output goes to standard error, beside its own.
// With --pss-after MS, the program is left idle that long after its screen settled and then
//   pss_kib     the proportional set size of the program and every process it started
//   screen_sampler [--timeout MS] [--settle MS] [--pss-after MS] [--shot FILE.png] [--trace] [--frames DIR] -- program args...
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point launched;
double ms_now() { return std::chrono::duration<double, std::milli>(Clock::now() - launched).count(); }

struct Rgb {
  int r, g, b;
};

bool near(Rgb a, Rgb b, int tol) { return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol; }

// The boot mark's bar: its track and its slider, light and dark.
const Rgb kBar[] = {{0xE6, 0xE9, 0xE4}, {0x04, 0x6B, 0x4A}, {0x30, 0x3A, 0x34}, {0x8C, 0xCC, 0xAA}};

struct Frame {
  long ink = 0;          // pixels unlike the background anywhere
  long outside = 0;      // ... outside the mark's place in the middle
  long bar = 0;          // rows of the boot mark's bar in the middle
  long mark_image = 0;   // ink in the middle above the bar
};

Frame analyse(const XImage* im, int w, int h) {
  auto at = [&](int x, int y) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(im->data) + y * im->bytes_per_line + x * 4;
    return Rgb{p[2], p[1], p[0]};
  };
  // The page's background: the colour of the top-left corner (no page puts ink there in its first frames).
  const Rgb bg = at(2, 2);
  Frame f;
  const int cx = w / 2, cy = h / 2;
  // The mark's column (image 52 px, gaps, bar, label) sits in the middle of the window.
  const int box_w = 230, box_h = 110;
  // Bar rows: rows of the middle column mostly in the bar's colours (the image's own green is no row of them).
  int bar_top = -1, bar_rows = 0;
  for (int y = std::max(0, cy - box_h); y < std::min(h, cy + box_h); y++) {
    int in_bar = 0;
    for (int x = cx - 56; x < cx + 56; x++) {
      const Rgb c = at(x, y);
      for (const Rgb& b : kBar)
        if (near(c, b, 10)) {
          in_bar++;
          break;
        }
    }
    if (in_bar >= 80) {
      if (bar_top < 0) bar_top = y;
      bar_rows++;
    }
  }
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      if (near(at(x, y), bg, 24)) continue;
      f.ink++;
      if (std::abs(x - cx) > box_w || std::abs(y - cy) > box_h) f.outside++;
    }
  }
  if (bar_rows < 2 || bar_rows > 6) return f;
  f.bar = bar_rows;
  // The image: ink in the mark's column above the bar.
  for (int y = std::max(0, bar_top - 90); y < bar_top - 4; y++)
    for (int x = cx - 40; x <= cx + 40; x++)
      if (!near(at(x, y), bg, 24)) f.mark_image++;
  return f;
}

std::vector<Window> children_of_root(Display* dpy) {
  Window root_ret, parent;
  Window* kids = nullptr;
  unsigned n = 0;
  std::vector<Window> out;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent, &kids, &n)) {
    out.assign(kids, kids + n);
    XFree(kids);
  }
  return out;
}

long window_pid(Display* dpy, Window w) {
  static Atom pid_atom = XInternAtom(dpy, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(dpy, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
      data && n == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

int x_error(Display*, XErrorEvent*) { return 0; }

// Proportional set size of a process and all its descendants, in KiB (from /proc/<pid>/smaps_rollup).
long tree_pss_kib(pid_t root) {
  std::vector<std::pair<long, long>> parent;  // pid, parent pid
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      const long pid = std::strtol(e->d_name, nullptr, 10);
      if (pid <= 0) continue;
      std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
      if (!f) continue;
      char buf[1024];
      const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
      std::fclose(f);
      buf[n] = 0;
      const char* close = std::strrchr(buf, ')');
      long ppid = 0;
      char state;
      if (close && std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2) parent.push_back({pid, ppid});
    }
    closedir(d);
  }
  std::vector<long> tree{root};
  for (size_t k = 0; k < tree.size(); k++)
    for (auto [pid, ppid] : parent)
      if (ppid == tree[k]) tree.push_back(pid);
  long total = 0;
  for (long pid : tree) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/smaps_rollup").c_str(), "r");
    if (!f) continue;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      long kib = 0;
      if (std::sscanf(line, "Pss: %ld kB", &kib) == 1) total += kib;
    }
    std::fclose(f);
  }
  return total;
}

void save_png(const XImage* im, int w, int h, const char* path) {
  std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(im->data) + y * im->bytes_per_line + x * 4;
      auto* q = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      q[0] = p[2], q[1] = p[1], q[2] = p[0];
    }
  GdkPixbuf* pb = gdk_pixbuf_new_from_data(rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, w, h, w * 3, nullptr, nullptr);
  gdk_pixbuf_save(pb, path, "png", nullptr, nullptr);
  g_object_unref(pb);
}

}  // namespace

int main(int argc, char** argv) {
  int timeout_ms = 30000, settle_ms = 1000;
  const char* shot = nullptr;
  bool trace = false;
  int pss_after = -1;
  const char* frames_dir = nullptr;
  int i = 1;
  for (; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--") {
      i++;
      break;
    }
    if (a == "--timeout" && i + 1 < argc) timeout_ms = std::atoi(argv[++i]);
    else if (a == "--settle" && i + 1 < argc) settle_ms = std::atoi(argv[++i]);
    else if (a == "--shot" && i + 1 < argc) shot = argv[++i];
    else if (a == "--trace") trace = true;
    else if (a == "--pss-after" && i + 1 < argc) pss_after = std::atoi(argv[++i]);
    else if (a == "--frames" && i + 1 < argc) frames_dir = argv[++i];
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: screen_sampler [--timeout MS] [--settle MS] [--shot FILE] -- program args...\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "screen_sampler: no display\n");
    return 2;
  }
  XSetErrorHandler(x_error);
  int damage_event = 0, damage_error = 0;
  const bool damage = XDamageQueryExtension(dpy, &damage_event, &damage_error);
  if (!XShmQueryExtension(dpy)) {
    std::fprintf(stderr, "screen_sampler: the display has no shared-memory images\n");
    return 2;
  }
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);

  launched = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(2, 1);
    execvp(argv[i], argv + i);
    std::perror("screen_sampler: exec");
    _exit(127);
  }

  Window win = 0;
  int w = 0, h = 0;
  XShmSegmentInfo shm{};
  XImage* im = nullptr;
  double text = -1, bar = -1, mark = -1, content = -1, last_change = -1;
  long last_outside = -1, last_ink = -1;
  struct Sample {
    double t;
    long outside;
  };
  std::vector<Sample> samples;
  bool exited = false;
  int frames = 0;

  auto attach = [&](Window candidate) {
    XWindowAttributes attr;
    if (!XGetWindowAttributes(dpy, candidate, &attr) || attr.map_state != IsViewable || attr.width < 300) return;
    if (window_pid(dpy, candidate) != child) return;
    win = candidate, w = attr.width, h = attr.height;
    im = XShmCreateImage(dpy, attr.visual, attr.depth, ZPixmap, nullptr, &shm, w, h);
    shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(im->bytes_per_line) * h, IPC_CREAT | 0600);
    shm.shmaddr = im->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(dpy, &shm);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    XSelectInput(dpy, win, StructureNotifyMask);
    if (damage) XDamageCreate(dpy, win, XDamageReportNonEmpty);
    XSync(dpy, False);
  };

  auto grab = [&] {
    if (!win || !XShmGetImage(dpy, win, im, 0, 0, AllPlanes)) return;
    const double t = ms_now();
    frames++;
    const Frame f = analyse(im, w, h);
    if (text < 0 && f.ink >= 20) text = t;
    // The mark alone in the window: no other screen has come yet.
    const bool alone = f.outside < 500;
    if (bar < 0 && alone && f.bar > 0) bar = t;
    if (mark < 0 && alone && f.bar > 0 && f.mark_image >= 400) mark = t;
    if (content < 0 && f.outside >= 500) content = t;
    samples.push_back({t, f.outside});
    if (trace && (samples.size() < 2 || f.ink != last_ink))
      std::fprintf(stderr, "sampler %.0f ms: ink %ld outside %ld bar %ld image %ld\n", t, f.ink, f.outside, f.bar, f.mark_image);
    if (frames_dir && (samples.size() < 2 || f.ink != last_ink))
      save_png(im, w, h, (std::string(frames_dir) + "/" + std::to_string(static_cast<long>(t)) + ".png").c_str());
    last_ink = f.ink;
    if (last_outside < 0 || std::abs(f.outside - last_outside) > std::max(50L, last_outside / 100)) last_change = t;
    last_outside = f.outside;
  };

  const int fd = ConnectionNumber(dpy);
  for (;;) {
    const double now = ms_now();
    if (now > timeout_ms) break;
    // Settled: ink has been outside the middle (or, for a page with no mark, anywhere) and stayed the same.
    if ((content >= 0 || (text >= 0 && bar < 0)) && last_change >= 0 && now - last_change > settle_ms) break;
    int status = 0;
    if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
    if (exited) break;
    if (!win)
      for (Window c : children_of_root(dpy)) {
        attach(c);
        if (win) break;
      }
    pollfd p{fd, POLLIN, 0};
    if (!XPending(dpy)) poll(&p, 1, win ? 4 : 2);
    bool drawn = false, gone = false;
    while (XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (damage && e.type == damage_event + XDamageNotify) {
        XDamageSubtract(dpy, reinterpret_cast<XDamageNotifyEvent*>(&e)->damage, None, None);
        drawn = true;
      } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
        if (win && (e.xunmap.window == win || e.xdestroywindow.window == win)) gone = true;
      }
    }
    if (gone) break;
    // Drawn, or a few milliseconds since the last look: read the window.
    (void)drawn;
    if (win) grab();
  }
  if (shot && im) save_png(im, w, h, shot);
  double screen = -1;
  if (!samples.empty() && samples.back().outside >= 1000) {
    const long goal = samples.back().outside * 8 / 10;
    for (const Sample& s : samples)
      if (s.outside >= goal) {
        screen = s.t;
        break;
      }
  }
  if (pss_after >= 0 && !exited) {
    // Idle memory: the program and every process it started (WebKit's), some seconds after its screen settled.
    usleep(static_cast<useconds_t>(pss_after) * 1000);
    std::printf("pss_kib=%ld\n", tree_pss_kib(child));
  }
  if (!exited) {
    kill(child, SIGTERM);
    for (int k = 0; k < 200 && waitpid(child, nullptr, WNOHANG) != child; k++) usleep(10000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  auto out = [](const char* name, double v) { std::printf("%s=%.0f\n", name, v); };
  out("text_ms", text);
  out("bar_ms", bar);
  out("mark_ms", mark);
  out("content_ms", content);
  out("screen_ms", screen);
  std::printf("frames=%d\n", frames);
  return 0;
}
