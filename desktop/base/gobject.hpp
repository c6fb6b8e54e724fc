// RAII for GLib objects, values and errors, so feature code never calls a bare unref or free.
#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace orv {

// One reference to a GObject; a copy takes another.
template <class T>
class GRef {
 public:
  GRef() = default;
  explicit GRef(T* p) : p_(p) {}  // takes ownership of one reference
  GRef(const GRef& o) : p_(o.p_ ? static_cast<T*>(g_object_ref(o.p_)) : nullptr) {}
  GRef(GRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  GRef& operator=(GRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~GRef() {
    if (p_) g_object_unref(p_);
  }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* release() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

// Anything else GLib hands over with a release function of its own (boxed values, variants, lists, texts):
// GOwn<GVariant, g_variant_unref>. A null pointer is never released.
template <auto Release>
struct GRelease {
  template <class T>
  void operator()(T* p) const {
    Release(p);
  }
};
template <class T, auto Release>
using GOwn = std::unique_ptr<T, GRelease<Release>>;

using GChars = GOwn<gchar, g_free>;
using GCharsArray = GOwn<gchar*, g_strfreev>;
using GVariantRef = GOwn<GVariant, g_variant_unref>;
using GBytesRef = GOwn<GBytes, g_bytes_unref>;
using GHashTableRef = GOwn<GHashTable, g_hash_table_unref>;
using GMainLoopRef = GOwn<GMainLoop, g_main_loop_unref>;

// A list together with its items, each released with ReleaseItem: GList of objects or of texts.
template <GDestroyNotify ReleaseItem>
void release_list(GList* list) {
  g_list_free_full(list, ReleaseItem);
}
using GObjectList = GOwn<GList, release_list<g_object_unref>>;
using GCharsList = GOwn<GList, release_list<g_free>>;

// The error a GLib call reports through its GError** argument.
class GErrorBox {
 public:
  GErrorBox() = default;
  GErrorBox(const GErrorBox&) = delete;
  GErrorBox& operator=(const GErrorBox&) = delete;
  ~GErrorBox() {
    if (e_) g_error_free(e_);
  }
  GError** out() { return &e_; }
  explicit operator bool() const { return e_ != nullptr; }
  GError* get() const { return e_; }
  std::string message() const { return e_ && e_->message ? e_->message : "unknown error"; }

 private:
  GError* e_ = nullptr;
};

}  // namespace orv
