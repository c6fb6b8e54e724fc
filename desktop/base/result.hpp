// The value of a fallible operation, or one sentence for the user.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orv {

// Its implicit conversion into any result lets a fallible function write return fail("...")
// whatever its value type.
struct failure {
  std::string message;
};

inline failure fail(std::string message) { return failure{std::move(message)}; }

// Holds the value at variant index 0 and the failure at index 1; value(), operator* and operator->
// on a failure throw std::bad_variant_access from std::get.
template <class T>
class result {
 public:
  result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  result(failure f) : v_(std::in_place_index<1>, std::move(f)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  // Call only when ok() is false; on a success std::get throws.
  const std::string& message() const { return std::get<1>(v_).message; }
  failure error() const { return std::get<1>(v_); }

 private:
  std::variant<T, failure> v_;
};

// Success is the absence of a message, so a default-constructed result<void> is ok.
template <>
class result<void> {
 public:
  result() = default;
  result(failure f) : err_(std::move(f.message)) {}

  bool ok() const { return !err_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Precondition: ok() is false, since this dereferences the optional.
  const std::string& message() const { return *err_; }
  failure error() const { return failure{*err_}; }

 private:
  std::optional<std::string> err_;
};

}  // namespace orv
