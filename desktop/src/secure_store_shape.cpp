// The shape check: the record is one JSON object with an integer "version" and five arrays. A record of 128 MiB is
// never held as a tree: simdjson's On-Demand walk reads the facts off its structural index, and anything that walk
// is not sure of (too deep, an integer beyond 64 bits, any refusal) is judged by the streamed nlohmann check.
#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "secure_store.hpp"
#include "secure_store_detail.hpp"

namespace orv::store {

using namespace detail;

static_assert(kTextPadding >= simdjson::SIMDJSON_PADDING);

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

bool is_simple_escape(char c) {
  return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';
}

// JSON.stringify writes a lone surrogate as an escape ("\ud800"), which is valid JSON but which nlohmann refuses.
// Such escapes become "\uFFFD" (same length) in a copy, allocated with room for simdjson's padding; nothing else
// changes. Returns nullopt when there are none, which is the usual case, so the text is not copied. A backslash
// always starts an escape inside a string, and outside strings the text is invalid JSON whatever we do, so no
// tracking of strings is needed. For the same reason `escapes_valid` tells whether every escape of a valid JSON
// text is well formed: the fast walk then needs to look at no string's contents.
std::optional<std::string> without_lone_surrogates(std::string_view s, bool& escapes_valid) {
  std::optional<std::string> copy;
  escapes_valid = true;
  std::size_t i = 0;
  while (i < s.size()) {
    const void* found = std::memchr(s.data() + i, '\\', s.size() - i);
    if (!found) break;
    i = static_cast<std::size_t>(static_cast<const char*>(found) - s.data());
    long unit = escaped_unit(s, i);
    if (unit < 0) {
      // any other escape; an invalid one is left for the parser to refuse
      if (i + 1 >= s.size() || !is_simple_escape(s[i + 1])) escapes_valid = false;
      i += 2;
      continue;
    }
    if (is_high(unit) && is_low(escaped_unit(s, i + 6))) {
      i += 12;
      continue;
    }
    if (is_high(unit) || is_low(unit)) {
      if (!copy) {
        copy.emplace();
        reserve_large(*copy, s.size() + kTextPadding);
        copy->assign(s);
      }
      std::memcpy(copy->data() + i, "\\uFFFD", 6);
    }
    i += 6;
  }
  return copy;
}

enum class Kind { absent, integer, array, true_value, other };

constexpr std::array<std::string_view, 7> kMembers = {
    "version", "items", "events", "people", "areas", "pending", "privacyCleanupPending"};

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

// What the verdict needs: the top level's kind and the kinds of its members.
struct Shape {
  bool top_is_object = false;
  std::array<Kind, kMembers.size()> kinds{};  // last occurrence wins, as for a parsed object
};

result<StoreFacts> verdict(const Shape& shape) {
  if (!shape.top_is_object || shape.kinds[0] != Kind::integer) return fail(text::incomplete);
  for (std::size_t m = 1; m <= 5; ++m)
    if (shape.kinds[m] != Kind::array) return fail(text::incomplete);
  return StoreFacts{shape.kinds[6] == Kind::true_value};
}

result<StoreFacts> streamed_verdict(std::string_view input) {
  // nlohmann takes a NUL byte for the end of the input, which would accept a record followed by anything; JSON
  // text never holds one raw.
  if (std::memchr(input.data(), '\0', input.size())) return fail(text::not_json);
  ShapeReader reader;
  bool parsed = json::sax_parse(input.data(), input.data() + input.size(), &reader, json::input_format_t::json,
                                /*strict=*/true, /*ignore_comments=*/false);
  if (!parsed || !reader.valid_json) return fail(text::not_json);
  return verdict(Shape{reader.top_is_object, reader.kinds});
}

namespace od = simdjson::ondemand;

// Deeper records are left to the streamed check (which has no depth limit), keeping this walk's stack small.
constexpr int kMaxWalkDepth = 256;

// Visits every value, so that each number and literal is checked; strings need no visit (their bytes, quotes and
// UTF-8 were checked when the structural index was built, their escapes by the pre-pass). False: not sure.
bool walk(od::value& v, int depth, Kind& kind) {
  od::json_type type;
  if (v.type().get(type) != simdjson::SUCCESS) return false;
  switch (type) {
    case od::json_type::object: {
      kind = Kind::other;
      od::object object;
      if (depth >= kMaxWalkDepth || v.get_object().get(object) != simdjson::SUCCESS) return false;
      for (auto member : object) {
        od::field field;
        if (std::move(member).get(field) != simdjson::SUCCESS) return false;
        Kind ignored = Kind::other;
        if (!walk(field.value(), depth + 1, ignored)) return false;
      }
      return true;
    }
    case od::json_type::array: {
      kind = Kind::array;
      od::array array;
      if (depth >= kMaxWalkDepth || v.get_array().get(array) != simdjson::SUCCESS) return false;
      for (auto element : array) {
        od::value child;
        if (element.get(child) != simdjson::SUCCESS) return false;
        Kind ignored = Kind::other;
        if (!walk(child, depth + 1, ignored)) return false;
      }
      return true;
    }
    case od::json_type::number: {
      // nlohmann reports a number as an integer exactly when it has no fraction or exponent and fits 64 bits;
      // simdjson refuses wider integers, so here that is the token's look alone ("-0" included).
      std::string_view token = v.raw_json_token();
      od::number number;
      if (v.get_number().get(number) != simdjson::SUCCESS) return false;
      // Both refuse a float that overflows; near the limit the two parsers' rounding is not compared.
      if (number.is_double() && !(std::fabs(number.get_double()) < 1e308)) return false;
      kind = token.find_first_of(".eE") == std::string_view::npos ? Kind::integer : Kind::other;
      return true;
    }
    case od::json_type::string: {
      kind = Kind::other;
      od::raw_json_string ignored;
      return v.get_raw_json_string().get(ignored) == simdjson::SUCCESS;
    }
    case od::json_type::boolean: {
      bool value = false;
      if (v.get_bool().get(value) != simdjson::SUCCESS) return false;
      kind = value ? Kind::true_value : Kind::other;
      return true;
    }
    case od::json_type::null: {
      kind = Kind::other;
      bool is_null = false;
      return v.is_null().get(is_null) == simdjson::SUCCESS && is_null;
    }
  }
  return false;
}

// The shape of a text simdjson accepts as one object; nullopt whenever it does not, or is not sure.
std::optional<Shape> walked_shape(std::string_view input, std::size_t readable) {
  std::string padded;
  simdjson::padded_string_view view(input, readable);
  if (readable < input.size() || view.padding() < simdjson::SIMDJSON_PADDING) {
    reserve_large(padded, input.size() + kTextPadding);
    padded.assign(input);
    view = simdjson::padded_string_view(padded);
  }
  od::parser parser;
  od::document doc;
  if (parser.iterate(view).get(doc) != simdjson::SUCCESS) return std::nullopt;
  od::json_type type;
  if (doc.type().get(type) != simdjson::SUCCESS || type != od::json_type::object) return std::nullopt;
  od::object top;
  if (doc.get_object().get(top) != simdjson::SUCCESS) return std::nullopt;
  Shape shape;
  shape.top_is_object = true;
  for (auto member : top) {
    od::field field;
    std::string_view key;
    if (std::move(member).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
      return std::nullopt;
    Kind kind = Kind::other;
    if (!walk(field.value(), 1, kind)) return std::nullopt;
    for (std::size_t m = 0; m < kMembers.size(); ++m)
      if (key == kMembers[m]) shape.kinds[m] = kind;
  }
  // Nothing but whitespace may follow the object.
  if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return std::nullopt;
  return shape;
}

// The checks of both paths; nullopt only when the walk is not sure and the streamed check is not wanted.
std::optional<result<StoreFacts>> inspect(std::string_view text, std::size_t readable, bool walked, bool streamed) {
  if (text.size() > kMaxStoreText) return fail(text::text_too_large);
  // nlohmann skips a leading byte order mark; JSON text has none.
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) return fail(text::not_json);
  bool escapes_valid = true;
  std::optional<std::string> cleaned = without_lone_surrogates(text, escapes_valid);
  std::string_view input = cleaned ? std::string_view(*cleaned) : text;
  if (cleaned) readable = cleaned->capacity();
  if (walked && escapes_valid) {
    if (auto shape = walked_shape(input, readable)) return verdict(*shape);
  }
  if (!streamed) return std::nullopt;
  return streamed_verdict(input);
}

}  // namespace

namespace detail {

bool valid_store_utf8(std::string_view text) { return simdjson::validate_utf8(text.data(), text.size()); }

result<StoreFacts> inspect_store_text(std::string_view text, std::size_t readable) {
  return *inspect(text, readable, true, true);
}

result<StoreFacts> inspect_store_text(std::string_view text) { return *inspect(text, text.size(), true, true); }

result<StoreFacts> inspect_store_text_streamed(std::string_view text) {
  return *inspect(text, text.size(), false, true);
}

std::optional<result<StoreFacts>> inspect_store_text_walked(std::string_view text) {
  return inspect(text, text.size(), true, false);
}

}  // namespace detail

result<void> check_store_shape(std::string_view text) {
  auto facts = inspect_store_text(text);
  if (!facts) return facts.error();
  return {};
}

}  // namespace orv::store
