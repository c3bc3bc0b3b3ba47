// Byte strings of a fixed maximum length, as every text of the program is:
// assigning a longer value keeps its first bytes and drops the rest silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

template <std::size_t N>
struct ShortString {
  static_assert(N > 0 && N <= 255);
  std::uint8_t Length = 0;
  char Bytes[N] = {};

  ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }

  void Assign(std::string_view text) {
    Length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    if (Length > 0) std::memcpy(Bytes, text.data(), Length);
  }
  // Appends as much of text as still fits.
  void Append(std::string_view text) {
    std::size_t room = N - Length;
    std::size_t count = text.size() < room ? text.size() : room;
    if (count > 0) std::memcpy(Bytes + Length, text.data(), count);
    Length = static_cast<std::uint8_t>(Length + count);
  }
  std::string_view View() const { return std::string_view(Bytes, Length); }
  bool Empty() const { return Length == 0; }
  void Clear() { Length = 0; }
  static constexpr std::size_t Capacity() { return N; }
};

using String255 = ShortString<255>;

// Joins the parts into one string of at most N bytes.
template <std::size_t N = 255>
ShortString<N> Join(std::initializer_list<std::string_view> parts) {
  ShortString<N> result;
  for (std::string_view part : parts) result.Append(part);
  return result;
}
