// Secret Service entries through libsecret's synchronous password calls.
#include "libsecret.vault.hpp"

#include <libsecret/secret.h>

#include <functional>
#include <thread>

#include "../../base/gobject.hpp"
#include "call_gate.hpp"

namespace orv::platform {

namespace {

const SecretSchema* entry_schema() {
  // Matched by attributes only, so entries stay reachable by other Secret Service clients (secret-tool).
  static const SecretSchema schema = {
      .name = "com.orvanet.secure-storage.v1",
      .flags = SECRET_SCHEMA_DONT_MATCH_NAME,
      .attributes = {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                     {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      .reserved = 0,
      .reserved1 = nullptr,
      .reserved2 = nullptr,
      .reserved3 = nullptr,
      .reserved4 = nullptr,
      .reserved5 = nullptr,
      .reserved6 = nullptr,
      .reserved7 = nullptr,
  };
  return &schema;
}

// The one place a Secret Service error becomes text.
std::string error_text(const GErrorBox& error) {
  return error && error.get()->message ? error.get()->message : "unknown Secret Service error";
}

using ValuePtr = GOwn<SecretValue, secret_value_unref>;
using ItemList = GObjectList;

// The synchronous Secret Service calls of one entry. Copyable, so a call can outlive the handle that made it.
class SecretServiceEntry {
 public:
  SecretServiceEntry(std::string service, std::string account)
      : service_(std::move(service)), account_(std::move(account)) {}

  VaultText read_text() {
    std::string message;
    VaultStatus status;
    ValuePtr value = lookup(status, message);
    if (status != VaultStatus::found) return VaultText{status, {}, message};
    gsize size = 0;
    const gchar* data = secret_value_get(value.get(), &size);
    if (!utf8::valid(data, size)) return VaultText{VaultStatus::failed, {}, "the stored value is not text"};
    return VaultText{VaultStatus::found, std::string(data, size), {}};
  }

  VaultSecret read_secret() {
    VaultSecret out;
    ValuePtr value = lookup(out.status, out.message);
    if (out.status != VaultStatus::found) return out;
    gsize size = 0;
    const gchar* data = secret_value_get(value.get(), &size);
    out.bytes = SecretBytes(data, size);
    return out;
  }

  result<void> write_text(const std::string& text) {
    // Stored through the binary call so a text holding NUL characters is kept whole.
    return store(text.data(), text.size(), "text/plain");
  }

  result<void> write_secret(const std::uint8_t* data, std::size_t size) {
    return store(reinterpret_cast<const char*>(data), size, "application/octet-stream");
  }

  VaultRemoval remove() {
    Found found = find();
    if (found.status != VaultStatus::found) return VaultRemoval{found.status, found.message};
    for (GList* at = found.items.get(); at; at = at->next) {
      GErrorBox error;
      if (!secret_item_delete_sync(SECRET_ITEM(at->data), nullptr, error.out()))
        return VaultRemoval{VaultStatus::failed, error_text(error)};
    }
    return VaultRemoval{VaultStatus::found, {}};
  }

 private:
  struct Found {
    VaultStatus status = VaultStatus::missing;
    std::string message;
    ItemList items;
  };

  // Every item of this entry, unlocked. The password calls of libsecret answer "nothing" for an item whose
  // collection stays locked (its unlock prompt failed or was dismissed); that must read as a failure, never as
  // a missing entry, or a locked vault would look like a signed-out one.
  Found find() {
    Found out;
    GErrorBox error;
    const GHashTableRef attributes(
        secret_attributes_build(entry_schema(), "service", service_.c_str(), "account", account_.c_str(), nullptr));
    if (!attributes) return Found{VaultStatus::failed, "the entry's attributes could not be built", {}};
    GList* items = secret_service_search_sync(
        nullptr, entry_schema(), attributes.get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), nullptr,
        error.out());
    out.items.reset(items);
    if (error) return Found{VaultStatus::failed, error_text(error), {}};
    if (!items) return out;
    for (GList* at = items; at; at = at->next) {
      if (secret_item_get_locked(SECRET_ITEM(at->data))) {
        out.status = VaultStatus::failed;
        out.message = "the credential vault is locked";
        return out;
      }
    }
    out.status = VaultStatus::found;
    return out;
  }

  ValuePtr lookup(VaultStatus& status, std::string& message) {
    Found found = find();
    status = found.status;
    message = found.message;
    if (status != VaultStatus::found) return nullptr;
    ValuePtr value(secret_item_get_secret(SECRET_ITEM(found.items.get()->data)));
    if (!value) {
      status = VaultStatus::failed;
      message = "the Secret Service gave no value for the entry";
    }
    return value;
  }

  result<void> store(const char* data, std::size_t size, const char* content_type) {
    // secret_value_new copies into libsecret's own wiped memory.
    ValuePtr value(secret_value_new(data, static_cast<gssize>(size), content_type));
    const std::string label = keyring_label(account_);
    GErrorBox error;
    gboolean stored = secret_password_store_binary_sync(entry_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                        value.get(), nullptr, error.out(), "service", service_.c_str(),
                                                        "account", account_.c_str(), nullptr);
    if (error || !stored) {
      if (!has_default_collection()) return fail(kVaultNoDefaultCollection);
      return fail(error ? error_text(error) : "the Secret Service did not store the value");
    }
    return {};
  }

  // False only when the service answers that no collection is its default; true when it cannot be asked.
  static bool has_default_collection() {
    GErrorBox error;
    // The service is looked up first: this libsecret's alias lookup does not find the default service itself.
    const GRef<SecretService> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, error.out()));
    if (error || !service) return true;
    const GRef<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
    return error || collection;
  }

  std::string service_;
  std::string account_;
};

// The calls in flight: one at a time, in the whole process. gnome-keyring cannot take a second unlock request while
// one is pending (its daemon aborts), and a call past its bound may still be waiting on its unlock prompt, which
// may stay open for ever or never be shown. Such a call is not cancelled, since dismissing a pending unlock can end
// the keyring daemon; while it waits, every later call fails at once, so none overtakes it and none queues behind it,
// unless the keyring has been unlocked by another route meanwhile: then calls run beside it, as none needs a prompt.
constexpr const char* kTooLong = "the credential vault did not answer in time";

class LibsecretEntry : public VaultEntry {
 public:
  LibsecretEntry(std::string service, std::string account, std::shared_ptr<CallGate> gate,
                 std::chrono::milliseconds wait)
      : calls_(std::move(service), std::move(account)), gate_(std::move(gate)), wait_(wait) {}

  VaultText read_text() override {
    return gate_->run<VaultText>(
        wait_, [calls = calls_]() mutable { return calls.read_text(); }, VaultText{VaultStatus::failed, {}, kTooLong});
  }
  VaultSecret read_secret() override {
    return gate_->run<VaultSecret>(
        wait_, [calls = calls_]() mutable { return calls.read_secret(); },
        VaultSecret{VaultStatus::failed, {}, kTooLong});
  }
  result<void> write_text(const std::string& text) override {
    auto held = std::make_shared<SecretBytes>(text.data(), text.size());
    return gate_->run<result<void>>(
        wait_,
        [calls = calls_, held]() mutable {
          return calls.write_text(std::string(reinterpret_cast<const char*>(held->data()), held->size()));
        },
        fail(kTooLong));
  }
  result<void> write_secret(const std::uint8_t* data, std::size_t size) override {
    auto held = std::make_shared<SecretBytes>(data, size);
    return gate_->run<result<void>>(
        wait_, [calls = calls_, held]() mutable { return calls.write_secret(held->data(), held->size()); },
        fail(kTooLong));
  }
  VaultRemoval remove() override {
    return gate_->run<VaultRemoval>(
        wait_, [calls = calls_]() mutable { return calls.remove(); }, VaultRemoval{VaultStatus::failed, kTooLong});
  }

 private:
  SecretServiceEntry calls_;
  std::shared_ptr<CallGate> gate_;
  std::chrono::milliseconds wait_;
};

// Whether calls can go without an unlock: the default collection, where the entries are kept, is open. Asks a
// person for nothing, so no second prompt is ever raised.
bool open_without_asking() {
  GErrorBox error;
  const GRef<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  if (!service || error) return false;
  const GRef<SecretCollection> collection(secret_collection_for_alias_sync(
      service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
  if (!collection || error) return false;
  return !secret_collection_get_locked(collection.get());
}

const std::shared_ptr<CallGate>& call_gate() {
  static const auto gate = std::make_shared<CallGate>(open_without_asking);
  return gate;
}

}  // namespace

std::string keyring_label(const std::string& account) {
  const auto colon = account.find(':');
  const std::string kind = colon == std::string::npos ? "" : account.substr(0, colon);
  const std::string digest = colon == std::string::npos ? account : account.substr(colon + 1);
  const std::string what = kind == "key" ? "Orvanet storage key" : kind == "session" ? "Orvanet sign-in" : "Orvanet";
  return digest.empty() ? what : what + " (" + digest.substr(0, 8) + ")";
}

result<std::unique_ptr<VaultEntry>> LibsecretVault::entry(const std::string& service, const std::string& account) {
  if (service.empty() || account.empty()) return fail("a vault entry needs a service and an account");
  return std::unique_ptr<VaultEntry>(std::make_unique<LibsecretEntry>(service, account, call_gate(), wait_));
}

void LibsecretVault::prepare() {
  // The first call otherwise pays for the connection and the session's key exchange; the service object stays
  // cached in libsecret for the calls after it. No unlock is asked for, so no prompt can be left waiting.
  std::thread([gate = call_gate()] {
    gate->run_unbounded([] {
      GErrorBox error;
      const GRef<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
    });
  }).detach();
}

}  // namespace orv::platform
