// The sprite kit: up to 512 patterns registered once, each drawn with its
// mask on the draw page.
//
// What a caller may rely on:
//   - PatternRegister takes the size word (width / 8 x 256 + height) and the
//     four planes one after another (blue, red, green, intensity), each
//     width / 8 x height bytes, copies them and returns the pattern's number:
//     the next free of 0-511, so patterns registered in turn get 0, 1, 2...
//     It returns kKitFull once 512 are registered and kKitNoMemory when the
//     far heap cannot hold the copy (nothing is registered then).
//   - SpritePut draws pattern n with its top left at (x, y) on the page port
//     A6h selects: a dot where all four planes of the pattern are 0 leaves
//     the screen as it was; dots off the screen (rows outside 0-399, columns
//     outside 0-639) are not drawn. An unregistered number draws nothing.
#pragma once

#include <cstdint>

namespace saver {

constexpr int kKitSlots = 512;
constexpr int kKitFull = -4;
constexpr int kKitNoMemory = -1;

int PatternRegister(int size, const uint8_t* data);
void SpritePut(int x, int y, int pattern);
int PatternsRegistered();

}  // namespace saver
