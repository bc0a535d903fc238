// The outcome of a step that can fail on its input: the value it made, or
// the one message that says what is wrong. A fault of the input is a value
// like any other, never an exception.
#pragma once

#include <optional>
#include <string>
#include <utility>

// Why a step made nothing: a complete message for a person.
struct CFault {
  std::string m_text;
};

template <class T>
class [[nodiscard]] CResult {
 public:
  CResult(T value) : m_value(std::move(value)) {}
  CResult(CFault fault) : m_fault(std::move(fault.m_text)) {}

  explicit operator bool() const { return m_value.has_value(); }
  T& operator*() { return *m_value; }
  const T& operator*() const { return *m_value; }
  T* operator->() { return &*m_value; }
  const T* operator->() const { return &*m_value; }
  // The message; only for an outcome without a value.
  const std::string& Fault() const { return m_fault; }

 private:
  std::optional<T> m_value;
  std::string m_fault;
};
