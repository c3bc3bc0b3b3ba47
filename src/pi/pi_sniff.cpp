/*
 * Both tests parse with PiReadHeader and share the PiLargestFirstRead limit, so their answers
 * agree.
 */
#include "pi/pi_sniff.h"

#include "pi/pi_decoder.h"
#include "pi/pi_format.h"

namespace {
constexpr std::uint8_t CommentEnd = 0x1A;
}

bool LooksLikePiHeader(const std::uint8_t* bytes, std::size_t size) {
  // PiHeaderDecided calls the answer final at this size, so later bytes must not change it.
  if (size > PiLargestFirstRead) size = PiLargestFirstRead;
  PiHeader header;
  if (PiReadHeader(bytes, size, header) != PiOk) return false;
  // The comment ends where the scan met the 1Ah first, or the 00h.
  return bytes[header.CommentStart + header.CommentLength] == CommentEnd;
}

bool PiHeaderDecided(const std::uint8_t* bytes, std::size_t size) {
  if (size >= PiLargestFirstRead) return true;
  PiHeader header;
  switch (PiReadHeader(bytes, size, header)) {
    case PiHeaderTooLong: return false;
    // An empty buffer or a lone 'P' may still grow into the signature; a lone 'X' cannot.
    case PiNotPi: return size >= 2 || (size == 1 && bytes[0] != 'P');
    default: return true;
  }
}
