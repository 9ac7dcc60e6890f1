// The text colour table and colour values.
#include "text/text_colour.h"

#include <array>

namespace tallow {
namespace {

// R, G, B by colour index; slot 0 is what a non-zero multiple of 8 selects.
constexpr std::array<std::array<uint8_t, 3>, 8> kTextColourTable{{
    {255, 255, 255},
    {0, 128, 0},
    {255, 0, 0},
    {128, 0, 128},
    {255, 255, 0},
    {0, 0, 255},
    {0, 255, 255},
    {192, 192, 192},
}};

}  // namespace

Bgr BgrFromColourValue(uint32_t value) {
  return Bgr{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

Bgr TextColourOf(int index, uint32_t default_colour) {
  if (index == 0) return BgrFromColourValue(default_colour);
  const auto& rgb = kTextColourTable[static_cast<unsigned>(index) & 7u];
  return Bgr{rgb[2], rgb[1], rgb[0]};
}

uint8_t ColourIndexByte(int index) {
  if (index == 0) return 0;
  const auto low = static_cast<uint8_t>(static_cast<unsigned>(index) & 7u);
  return low == 0 ? 8 : low;
}

Bgr HighContrastColour(Bgr colour) {
  const auto lift = [](uint8_t c) { return static_cast<uint8_t>(128 + c / 2); };
  const Bgr lifted{lift(colour.b), lift(colour.g), lift(colour.r)};
  return lifted == Bgr{255, 255, 255} || colour == Bgr{255, 255, 255} ? Bgr{255, 255, 255} : lifted;
}

}  // namespace tallow
