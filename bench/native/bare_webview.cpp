// Baseline for the cold-start figure: a bare WebKitGTK window with WebKit's default settings that loads one page
// from a custom scheme and reports its first animation frame, measured from the start of main like the shell's
// own figure. With --stay it keeps its window open, for the on-screen sampler to see its text painted.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

const auto kStart = std::chrono::steady_clock::now();

const char kPage[] =
    "<!doctype html><html><body><div>bare</div><script>"
    "requestAnimationFrame(() => window.webkit.messageHandlers.ready.postMessage(''));"
    "</script></body></html>";

void serve(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* s = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
  webkit_uri_scheme_request_finish(request, s, sizeof kPage - 1, "text/html");
  g_object_unref(s);
}

bool stay = false;

void ready(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStart).count();
  std::printf("cold_start_ms=%lld\n", static_cast<long long>(ms));
  std::fflush(stdout);
  if (!stay) gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
  (void)kStart;
  for (int i = 1; i < argc; i++)
    if (std::string_view(argv[i]) == "--stay") stay = true;
  gtk_init(&argc, &argv);
  WebKitWebContext* ctx = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(ctx, "bench", serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(ctx), "bench");
  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  g_signal_connect(ucm, "script-message-received::ready", G_CALLBACK(ready), nullptr);
  webkit_user_content_manager_register_script_message_handler(ucm, "ready");
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(win), 1200, 820);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(ucm);
  gtk_container_add(GTK_CONTAINER(win), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bench://localhost/index.html");
  gtk_widget_show_all(win);
  gtk_main();
  return 0;
}
