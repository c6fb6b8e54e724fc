// Vault entries in memory, for tests.
#include "memory.hpp"

namespace orv::platform::memory {

namespace {

// Handle for one (service, account) key in a MemoryVault. Every operation first logs and asks the
// fault hook, then checks the injected failures under the vault's mutex before touching entries.
class MemoryVaultEntry : public VaultEntry {
 public:
  MemoryVaultEntry(MemoryVault& vault, std::string service, std::string account)
      : vault_(vault), service_(std::move(service)), account_(std::move(account)) {}

  // Bytes that are not valid UTF-8 give a failed status, not missing, and the temporary copy is
  // wiped on both paths.
  VaultText read_text() override {
    VaultText out;
    std::vector<std::uint8_t> bytes;
    out.status = read("read_text", bytes, out.message);
    if (out.status != VaultStatus::found) return out;
    if (!utf8::valid(bytes.data(), bytes.size())) {
      wipe_bytes(bytes.data(), bytes.size());
      return VaultText{VaultStatus::failed, {}, "the stored value is not text"};
    }
    out.text.assign(bytes.begin(), bytes.end());
    wipe_bytes(bytes.data(), bytes.size());
    return out;
  }

  VaultSecret read_secret() override {
    VaultSecret out;
    std::vector<std::uint8_t> bytes;
    out.status = read("read_secret", bytes, out.message);
    // The copy is wiped whether or not the read found anything; when found, its contents go into
    // SecretBytes first.
    if (out.status == VaultStatus::found) out.bytes = SecretBytes(bytes.data(), bytes.size());
    wipe_bytes(bytes.data(), bytes.size());
    return out;
  }

  result<void> write_text(const std::string& text) override {
    return write("write_text", reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), true);
  }

  result<void> write_secret(const std::uint8_t* data, std::size_t size) override {
    return write("write_secret", data, size, false);
  }

  VaultRemoval remove() override {
    // Failures are checked in order: the hook, locked, remove_fails, then existence; a locked
    // vault fails even when the entry is missing.
    if (auto injected = begin("remove")) return VaultRemoval{VaultStatus::failed, *injected};
    std::lock_guard lock(vault_.mutex);
    if (vault_.locked) return VaultRemoval{VaultStatus::failed, *vault_.locked};
    if (vault_.remove_fails) return VaultRemoval{VaultStatus::failed, *vault_.remove_fails};
    auto it = vault_.entries.find({service_, account_});
    if (it == vault_.entries.end()) return VaultRemoval{VaultStatus::missing, {}};
    // Stored bytes are zeroed before the map frees them.
    wipe_bytes(it->second.bytes.data(), it->second.bytes.size());
    vault_.entries.erase(it);
    return VaultRemoval{VaultStatus::found, {}};
  }

 private:
  // Logs the call and asks the fault hook, outside the vault's mutex so the hook may throw freely.
  std::optional<std::string> begin(const char* op) {
    std::function<std::optional<std::string>(const std::string&, const std::string&)> fault;
    {
      std::lock_guard lock(vault_.mutex);
      vault_.calls.push_back(std::string(op) + " " + account_);
      fault = vault_.fault;
    }
    // The call is already logged even when the hook then fails the operation.
    if (fault) return fault(op, account_);
    return std::nullopt;
  }

  VaultStatus read(const char* op, std::vector<std::uint8_t>& bytes, std::string& message) {
    if (auto injected = begin(op)) {
      message = *injected;
      return VaultStatus::failed;
    }
    std::lock_guard lock(vault_.mutex);
    if (vault_.locked) {
      message = *vault_.locked;
      return VaultStatus::failed;
    }
    auto it = vault_.entries.find({service_, account_});
    if (it == vault_.entries.end()) return VaultStatus::missing;
    bytes = it->second.bytes;
    if (vault_.read_back_differs) {
      // Same length, one bit off: only a byte comparison catches it.
      if (bytes.empty())
        bytes.push_back(0x21);
      else
        bytes[0] ^= 0x01;
    }
    return VaultStatus::found;
  }

  result<void> write(const char* op, const std::uint8_t* data, std::size_t size, bool is_text) {
    if (auto injected = begin(op)) return fail(*injected);
    std::lock_guard lock(vault_.mutex);
    if (vault_.locked) return fail(*vault_.locked);
    if (vault_.write_fails) return fail(*vault_.write_fails);
    // operator[] creates a missing entry; an existing value is zeroed before assign, so its old
    // bytes are cleared even if assign moves to a new buffer.
    auto& stored = vault_.entries[{service_, account_}];
    wipe_bytes(stored.bytes.data(), stored.bytes.size());
    stored.bytes.assign(data, data + size);
    // Reads here do not consult is_text: text and secret reads both return the stored bytes.
    stored.is_text = is_text;
    return {};
  }

  MemoryVault& vault_;
  std::string service_;
  std::string account_;
};

}  // namespace

// Only availability is checked; the handle keeps a reference to this vault, which must outlive it.
result<std::unique_ptr<VaultEntry>> MemoryVault::entry(const std::string& service, const std::string& account) {
  std::lock_guard lock(mutex);
  if (unavailable) return fail(*unavailable);
  return std::unique_ptr<VaultEntry>(std::make_unique<MemoryVaultEntry>(*this, service, account));
}

}  // namespace orv::platform::memory
