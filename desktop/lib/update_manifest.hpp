// The update feed's manifest and the rule for which version may be offered. Pure and thread-safe.
//
// Manifest (JSON): {"version": "1.2.3", "notes": "...", "pub_date": "...",
//                   "platforms": {"linux-x86_64": {"url": "https://...", "signature": "<base64 of .minisig>"}}}
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "minisign.hpp"
#include "semver.hpp"

namespace orv::update {

struct Release {
  std::string version_text;  // as the feed gives it
  semver::Version version;
  std::string notes;
  std::string pub_date;
  std::string url;             // https, no user information
  std::string signature_text;  // the .minisig file's text
};

// The release for `platform_key`, or why the manifest is unusable.
result<Release> parse_manifest(std::string_view json_text, const std::string& platform_key);

// Only a version strictly newer than the running one and than the highest ever installed may be offered or
// installed; so a validly signed older package can never be pushed as a downgrade.
bool may_install(const semver::Version& candidate, const semver::Version& running,
                 const std::optional<semver::Version>& highest_installed);

// The version the signature vouches for: the "version:" field of its trusted comment, whose global signature must
// verify against `key`, and which must equal the manifest's version. The manifest's claim alone is never taken.
result<semver::Version> signed_version(const minisign::PublicKey& key, const minisign::Signature& sig,
                                       const Release& release);

// An https address without user name or password, as the URL parser reads it.
bool is_secure_address(std::string_view address);

// This build's key in the manifest's "platforms" table.
std::string platform_key();

}  // namespace orv::update
