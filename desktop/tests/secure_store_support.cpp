/*
 * Supplies the store tests with disposable folders, record texts, whole-file reads and writes,
 * unique namespaces and the list of vault backends to run against. StoreFixture's methods call the
 * store through its context and turn a refusal into a thrown std::runtime_error. The exception is
 * read_value, which returns the refusal text so tests can compare it as a string. The Secret
 * Service backend joins the list only when ORVANET_REAL_VAULT is exactly "1", and its lock reaches
 * the default collection directly through libsecret.
 */
#include "secure_store_support.hpp"

#include <openssl/rand.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <libsecret/secret.h>

#include "platform/linux/libsecret.vault.hpp"
#include "test_support.hpp"

namespace orv::store::testing {

TempDir::TempDir() { path = orv::testing::make_temp_root("store"); }

TempDir::~TempDir() {
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path, ec);
}

std::string record(long long version, const std::string& extra) {
  return "{\"version\":" + std::to_string(version) +
         ",\"items\":[],\"events\":[],\"people\":[],\"areas\":[],\"pending\":[]" + extra + "}";
}

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // Reads the whole file as raw bytes; a file that cannot be opened throws rather than reading as
  // empty.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const Bytes& bytes) {
  // Creates missing parent folders first, so a test can write into a namespace folder the store
  // has not made yet.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_file(const fs::path& path, const std::string& text) { write_file(path, Bytes(text.begin(), text.end())); }

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error_code form, a missing folder yields no entries instead of throwing.
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  // Sorted so that comparisons do not depend on directory order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string fresh_namespace(const std::string& tag) {
  unsigned char raw[8];
  RAND_bytes(raw, sizeof raw);
  std::string hex;
  // Each of the 8 random bytes becomes two lowercase hex digits, high nibble first (for example,
  // 0xA7 gives "a7"), giving 16 digits after the tag.
  for (unsigned char b : raw) {
    static constexpr char digits[] = "0123456789abcdef";
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return "orvanet-workspace-v1:test-" + tag + hex;
}

namespace {

// The vault argument is unused: the default collection is looked up and locked through a Secret
// Service connection of its own.
void lock_default_collection(platform::Vault&) {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (!service) throw std::runtime_error(error ? error->message : "no Secret Service");
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  if (!collection) throw std::runtime_error(error ? error->message : "no default collection");
  // A one-element list for the lock call. g_list_free releases only the list, and the collection
  // and service are unreferenced before the count is checked, so a failure leaks neither.
  GList* objects = g_list_prepend(nullptr, collection);
  gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
  g_list_free(objects);
  g_object_unref(collection);
  g_object_unref(service);
  // A count below one means the service locked nothing.
  if (locked < 1) throw std::runtime_error(error ? error->message : "the collection did not lock");
}

}  // namespace

std::vector<VaultBackend> vault_backends() {
  std::vector<VaultBackend> backends{
      {"Memory", [] { return std::unique_ptr<platform::Vault>(new platform::memory::MemoryVault()); },
       [](platform::Vault& vault) { static_cast<platform::memory::MemoryVault&>(vault).locked = "locked"; }}};
  const char* real = std::getenv("ORVANET_REAL_VAULT");
  if (real && std::string(real) == "1")
    backends.push_back({"SecretService",
                        [] { return std::unique_ptr<platform::Vault>(new platform::LibsecretVault()); },
                        lock_default_collection});
  return backends;
}

std::string backend_name(const ::testing::TestParamInfo<VaultBackend>& info) { return info.param.name; }

// Throws with the store's message when the vault holds no key, so callers can use the returned key
// directly.
StoreKey StoreFixture::key(const std::string& ns) const {
  auto key = obtain_store_key(ctx.vault, ns, /*must_exist=*/true);
  if (!key) throw std::runtime_error("no key: " + key.message());
  return std::move(*key);
}

// An entry that is found answers true and one that is missing answers false; a failed read, or a
// failure to open the entry, throws instead of looking like an absent key.
bool StoreFixture::has_key(const std::string& ns) const {
  auto handle = open_vault_entry(ctx.vault, "key", ns);
  if (!handle) throw std::runtime_error(handle.message());
  auto secret = handle->entry->read_secret();
  if (secret.status == platform::VaultStatus::failed) throw std::runtime_error(secret.message);
  return secret.status == platform::VaultStatus::found;
}

Bytes StoreFixture::seal(const std::string& ns, const std::string& text) const {
  auto sealed = seal_store(key(ns).bytes(), ns, text);
  if (!sealed) throw std::runtime_error(sealed.message());
  return *sealed;
}

// A refusal comes back as its message, a null value as "null" and a record as its text, so one
// string compares all three.
std::string StoreFixture::read_value(const std::string& ns) const {
  auto read = read_store(ctx, ns);
  if (!read) return read.message();
  const json& value = read->at("value");
  return value.is_null() ? "null" : value.get<std::string>();
}

}  // namespace orv::store::testing
