/*
 * Turns the update feed's JSON into a Release and decides whether the version it offers may be
 * believed and installed. parse_manifest checks the document's shape, the download address and the
 * encoded signature; signed_version then requires the verified signature to name the same version;
 * may_install finally compares that version with the running one and the highest installed one.
 */
#include "update_manifest.hpp"

#include "base64.hpp"
#include "base/json.hpp"
#include "url.hpp"

namespace orv::update {

namespace {

failure bad_manifest() { return fail("The update feed's answer could not be read."); }

std::string text_field(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

result<Release> parse_manifest(std::string_view json_text, const std::string& key) {
  // With exceptions off, malformed JSON yields a discarded value, which is not an object and so
  // fails just below.
  json doc = json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return bad_manifest();
  Release r;
  // Missing or non-string fields read as "", so an absent version fails in semver::parse.
  r.version_text = text_field(doc, "version");
  auto version = semver::parse(r.version_text);
  if (!version) return bad_manifest();
  r.version = *version;
  r.notes = text_field(doc, "notes");
  r.pub_date = text_field(doc, "pub_date");
  auto platforms = doc.find("platforms");
  if (platforms == doc.end() || !platforms->is_object()) return bad_manifest();
  auto entry = platforms->find(key);
  if (entry == platforms->end() || !entry->is_object()) return fail("The update feed offers nothing for this system.");
  r.url = text_field(*entry, "url");
  if (!is_secure_address(r.url)) return bad_manifest();
  auto sig = base64::decode(text_field(*entry, "signature"));
  // A signature that does not decode and one that decodes to nothing are both refused.
  if (!sig || sig->empty()) return bad_manifest();
  r.signature_text.assign(sig->begin(), sig->end());
  return r;
}

result<semver::Version> signed_version(const minisign::PublicKey& key, const minisign::Signature& sig,
                                       const Release& release) {
  if (auto ok = minisign::verify_trusted_comment(key, sig); !ok) return ok.error();
  auto text = minisign::trusted_field(sig, "version");
  auto version = text ? semver::parse(*text) : std::nullopt;
  if (!version) return fail("The update's signature does not name its version.");
  // Both the exact text and equal precedence are required, so a signed "1.2.3+a" against "1.2.3+b"
  // in the feed fails even though compare gives 0.
  if (*text != release.version_text || semver::compare(*version, release.version) != 0)
    return fail("The update's signed version is not the version the feed offers.");
  return *version;
}

bool may_install(const semver::Version& candidate, const semver::Version& running,
                 const std::optional<semver::Version>& highest_installed) {
  // E.g. running 1.4.0 with 1.5.0 installed at some point: 1.5.0 is refused and 1.5.1 allowed;
  // with no history only the running version bounds the candidate.
  if (semver::compare(candidate, running) <= 0) return false;
  return !highest_installed || semver::compare(candidate, *highest_installed) > 0;
}

bool is_secure_address(std::string_view address) {
  auto u = url::parse(address);
  // A parsed URL with no host also fails.
  return u && u->scheme == "https" && u->username.empty() && u->password.empty() && u->host;
}

std::string platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

}  // namespace orv::update
