// The code page 932 tables, generated at build time from glibc's iconv
// "CP932" (tools/cp932/make_cp932_table) so that every build converts text
// as glibc does, whatever its own C library has.
#pragma once

#include <cstdint>

constexpr std::uint16_t Cp932Unmapped = 0xFFFF;  // no such character, or no code
constexpr std::uint8_t Cp932NotLead = 0xFF;
constexpr int Cp932FirstTrail = 0x40;
constexpr int Cp932TrailCount = 0xFD - Cp932FirstTrail;  // trail bytes 40h..FCh

// What each byte reads as alone (for a byte that leads no pair).
extern const std::uint16_t Cp932Singles[256];
// For a lead byte, its row of Cp932Pairs; Cp932NotLead for the others.
extern const std::uint8_t Cp932LeadRows[256];
// The code points of lead/trail pairs, by trail byte from Cp932FirstTrail.
extern const std::uint16_t Cp932Pairs[][Cp932TrailCount];

// The code each code point of the Basic Multilingual Plane is written as, in
// pages of 256 code points: a byte below 100h, otherwise lead byte * 100h +
// trail byte; Cp932Unmapped for none. Cp932ReversePages gives the page of
// code point / 100h, Cp932NoPage where none of its code points has a code.
constexpr std::uint8_t Cp932NoPage = 0xFF;
extern const std::uint8_t Cp932ReversePages[256];
extern const std::uint16_t Cp932ReverseCodes[][256];
