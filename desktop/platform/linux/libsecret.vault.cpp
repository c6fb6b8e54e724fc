// Secret Service entries through libsecret's synchronous password calls.
#include "libsecret.vault.hpp"

#include <libsecret/secret.h>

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

// The one place a GError becomes text; frees it.
std::string take_error(GError* error) {
  std::string message = error && error->message ? error->message : "unknown Secret Service error";
  if (error) g_error_free(error);
  return message;
}

struct ValueUnref {
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

class LibsecretEntry : public VaultEntry {
 public:
  LibsecretEntry(std::string service, std::string account)
      : service_(std::move(service)), account_(std::move(account)) {}

  VaultText read_text() override {
    std::string message;
    VaultStatus status;
    ValuePtr value = lookup(status, message);
    if (status != VaultStatus::found) return VaultText{status, {}, message};
    gsize size = 0;
    const gchar* data = secret_value_get(value.get(), &size);
    if (!is_utf8(reinterpret_cast<const unsigned char*>(data), size))
      return VaultText{VaultStatus::failed, {}, "the stored value is not text"};
    return VaultText{VaultStatus::found, std::string(data, size), {}};
  }

  VaultSecret read_secret() override {
    VaultSecret out;
    ValuePtr value = lookup(out.status, out.message);
    if (out.status != VaultStatus::found) return out;
    gsize size = 0;
    const gchar* data = secret_value_get(value.get(), &size);
    out.bytes = SecretBytes(data, size);
    return out;
  }

  result<void> write_text(const std::string& text) override {
    // Stored through the binary call so a text holding NUL characters is kept whole.
    return store(text.data(), text.size(), "text/plain");
  }

  result<void> write_secret(const std::uint8_t* data, std::size_t size) override {
    return store(reinterpret_cast<const char*>(data), size, "application/octet-stream");
  }

  VaultRemoval remove() override {
    GError* error = nullptr;
    gboolean removed = secret_password_clear_sync(entry_schema(), nullptr, &error, "service", service_.c_str(),
                                                  "account", account_.c_str(), nullptr);
    if (error) return VaultRemoval{VaultStatus::failed, take_error(error)};
    return VaultRemoval{removed ? VaultStatus::found : VaultStatus::missing, {}};
  }

 private:
  ValuePtr lookup(VaultStatus& status, std::string& message) {
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(entry_schema(), nullptr, &error, "service",
                                                            service_.c_str(), "account", account_.c_str(), nullptr);
    if (error) {
      if (value) secret_value_unref(value);
      status = VaultStatus::failed;
      message = take_error(error);
      return nullptr;
    }
    status = value ? VaultStatus::found : VaultStatus::missing;
    return ValuePtr(value);
  }

  result<void> store(const char* data, std::size_t size, const char* content_type) {
    // secret_value_new copies into libsecret's own wiped memory.
    ValuePtr value(secret_value_new(data, static_cast<gssize>(size), content_type));
    std::string label = "Orvanet secure storage (" + account_ + ")";
    GError* error = nullptr;
    gboolean stored = secret_password_store_binary_sync(entry_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                        value.get(), nullptr, &error, "service", service_.c_str(),
                                                        "account", account_.c_str(), nullptr);
    if (error) return fail(take_error(error));
    if (!stored) return fail("the Secret Service did not store the value");
    return {};
  }

  std::string service_;
  std::string account_;
};

}  // namespace

result<std::unique_ptr<VaultEntry>> LibsecretVault::entry(const std::string& service, const std::string& account) {
  if (service.empty() || account.empty()) return fail("a vault entry needs a service and an account");
  return std::unique_ptr<VaultEntry>(std::make_unique<LibsecretEntry>(service, account));
}

}  // namespace orv::platform
