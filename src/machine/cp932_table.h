// The code page 932 tables, generated at build time from glibc's iconv
// "CP932" (tools/cp932/make_cp932_table) so that every build converts text
// as glibc does, whatever its own C library has.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint16_t Cp932Unmapped = 0xFFFF;  // no such character
constexpr std::uint8_t Cp932NotLead = 0xFF;
constexpr int Cp932FirstTrail = 0x40;
constexpr int Cp932TrailCount = 0xFD - Cp932FirstTrail;  // trail bytes 40h..FCh

// What each byte reads as alone (for a byte that leads no pair).
extern const std::uint16_t Cp932Singles[256];
// For a lead byte, its row of Cp932Pairs; Cp932NotLead for the others.
extern const std::uint8_t Cp932LeadRows[256];
// The code points of lead/trail pairs, by trail byte from Cp932FirstTrail.
extern const std::uint16_t Cp932Pairs[][Cp932TrailCount];

// A code point and the code it is written as: a byte below 100h, otherwise
// lead byte * 100h + trail byte.
struct Cp932Reverse {
  std::uint16_t Unicode;
  std::uint16_t Cp932;
};
// Sorted by Unicode.
extern const Cp932Reverse Cp932FromUnicode[];
extern const std::size_t Cp932FromUnicodeCount;
