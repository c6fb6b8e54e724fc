// The shape check: the record is one JSON object with an integer "version" and five arrays. Streamed through
// nlohmann's SAX interface, so a record of 128 MiB is never held as a tree.
#include <array>
#include <cstring>

#include "secure_store.hpp"
#include "secure_store_detail.hpp"

namespace orv::store {

using namespace detail;

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape starting at `at`, or -1.
long escaped_unit(std::string_view s, std::size_t at) {
  if (at + 6 > s.size() || s[at] != '\\' || s[at + 1] != 'u') return -1;
  long unit = 0;
  for (std::size_t k = 2; k < 6; ++k) {
    int h = hex_value(s[at + k]);
    if (h < 0) return -1;
    unit = unit * 16 + h;
  }
  return unit;
}

bool is_high(long u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(long u) { return u >= 0xDC00 && u <= 0xDFFF; }

// JSON.stringify writes a lone surrogate as an escape ("\ud800"), which is valid JSON but which nlohmann refuses.
// Such escapes become "\uFFFD" (same length) in a copy; nothing else changes. Returns nullopt when there are none,
// which is the usual case, so the text is not copied. A backslash always starts an escape inside a string, and
// outside strings the text is invalid JSON whatever we do, so no tracking of strings is needed.
std::optional<std::string> without_lone_surrogates(std::string_view s) {
  std::optional<std::string> copy;
  std::size_t i = 0;
  while (i < s.size()) {
    const void* found = std::memchr(s.data() + i, '\\', s.size() - i);
    if (!found) break;
    i = static_cast<std::size_t>(static_cast<const char*>(found) - s.data());
    long unit = escaped_unit(s, i);
    if (unit < 0) {
      i += 2;  // any other escape; an invalid one is left for the parser to refuse
      continue;
    }
    if (is_high(unit) && is_low(escaped_unit(s, i + 6))) {
      i += 12;
      continue;
    }
    if (is_high(unit) || is_low(unit)) {
      if (!copy) copy.emplace(s);
      std::memcpy(copy->data() + i, "\\uFFFD", 6);
    }
    i += 6;
  }
  return copy;
}

enum class Kind { absent, integer, array, true_value, other };

constexpr std::array<std::string_view, 7> kMembers = {"version", "items",   "events",
                                                      "people",  "areas",   "pending",
                                                      "privacyCleanupPending"};

class ShapeReader : public nlohmann::json_sax<json> {
 public:
  bool valid_json = true;
  bool top_is_object = false;
  std::array<Kind, kMembers.size()> kinds{};  // last occurrence wins, as for a parsed object

  bool null() override { return value(Kind::other); }
  bool boolean(bool v) override { return value(v ? Kind::true_value : Kind::other); }
  bool number_integer(number_integer_t) override { return value(Kind::integer); }
  bool number_unsigned(number_unsigned_t) override { return value(Kind::integer); }
  // A fraction, an exponent or an integer beyond 64 bits.
  bool number_float(number_float_t, const string_t&) override { return value(Kind::other); }
  bool string(string_t&) override { return value(Kind::other); }
  bool binary(binary_t&) override { return value(Kind::other); }
  bool start_object(std::size_t) override {
    if (depth_ == 0) top_is_object = true;
    value(Kind::other);
    ++depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    value(Kind::array);
    ++depth_;
    return true;
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    if (depth_ == 1) {
      member_ = -1;
      for (std::size_t m = 0; m < kMembers.size(); ++m)
        if (k == kMembers[m]) member_ = static_cast<int>(m);
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    valid_json = false;
    return false;
  }

 private:
  bool value(Kind kind) {
    if (depth_ == 1 && top_is_object && member_ >= 0) kinds[static_cast<std::size_t>(member_)] = kind;
    return true;
  }
  bool close() {
    --depth_;
    if (depth_ == 1) member_ = -1;
    return true;
  }
  std::size_t depth_ = 0;
  int member_ = -1;
};

}  // namespace

namespace detail {

result<StoreFacts> inspect_store_text(std::string_view text) {
  if (text.size() > kMaxStoreText) return fail(text::text_too_large);
  // nlohmann skips a leading byte order mark; JSON text has none.
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) return fail(text::not_json);
  std::optional<std::string> cleaned = without_lone_surrogates(text);
  std::string_view input = cleaned ? std::string_view(*cleaned) : text;

  ShapeReader reader;
  bool parsed = json::sax_parse(input.data(), input.data() + input.size(), &reader, json::input_format_t::json,
                                /*strict=*/true, /*ignore_comments=*/false);
  if (!parsed || !reader.valid_json) return fail(text::not_json);
  if (!reader.top_is_object || reader.kinds[0] != Kind::integer) return fail(text::incomplete);
  for (std::size_t m = 1; m <= 5; ++m)
    if (reader.kinds[m] != Kind::array) return fail(text::incomplete);
  return StoreFacts{reader.kinds[6] == Kind::true_value};
}

}  // namespace detail

result<void> check_store_shape(std::string_view text) {
  auto facts = inspect_store_text(text);
  if (!facts) return facts.error();
  return {};
}

}  // namespace orv::store
