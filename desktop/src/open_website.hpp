// Opening a public web link from the client in the user's default browser.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "base/result.hpp"
#include "lib/url.hpp"
#include "platform/browser.hpp"

namespace orv::commands {

using IpAddress = std::variant<url::Ipv4, url::Ipv6>;

// Whether the address lies outside the private, local, shared, documentation and multicast blocks. Looks at
// the first two octets of IPv4 and the first group of IPv6 only, so it refuses whole blocks.
bool is_public_address(const IpAddress& address);

bool host_has_dot(std::string_view host);

// "Choose a public http or https website link."
failure website_link_error();

// The parsed URL's host as it serialises, or the refusal when it has none.
result<std::string> require_link_host(const url::Url& link);

// Checks `link` and hands its normalised form to the default handler.
result<void> open_website(platform::Browser& browser, const std::string& link);

}  // namespace orv::commands
