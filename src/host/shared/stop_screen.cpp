/*
 * Scales the machine's palette in place by 15/31: 31 becomes 15.
 */
#include "host/shared/stop_screen.h"

#include "machine/machine.h"

void DimScreenForStop() {
  for (auto& entry : Machine().Palette) {
    for (std::uint8_t& level : entry) level = static_cast<std::uint8_t>(level * 15 / 31);
  }
}
