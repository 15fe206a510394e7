// The pattern file loader: a BFNT file read from a pack member, its palette
// set and every pattern registered with the sprite kit in file order.
//
// A BFNT file: a 32-byte header ("BFNT" 1Ah; the colour byte, bit 7 a
// palette follows, bits 0-6 the bits a dot less one; byte 7 zero; width and
// height; the first and last pattern numbers; bytes 28-31 zero), the palette
// (2^bits entries of blue, red, green, the level in each byte's upper four
// bits) and then the patterns, height rows of width / 2 bytes each, two dots
// a byte, the left one in the upper four bits (bit 0 blue, 1 red, 2 green,
// 3 intensity).
//
// BfntLoad returns the number of patterns registered (last - first + 1), or
// kBfntNoMemory, kBfntNotOpened (the pack or member cannot be opened) or
// kBfntBadFile; a kit error is returned as the kit gives it. Only files this
// machine can show are taken, else kBfntBadFile: 4 bits a dot, a width of
// 8-2040 and a height of 8-255 dots in multiples of 8, first <= last, at
// most 512 patterns; a member that ends inside the palette or a pattern is
// a bad file too (the patterns before it stay registered).
#pragma once

#include <string>

namespace saver {

constexpr int kBfntNoMemory = -1, kBfntNotOpened = -2, kBfntBadFile = -3;
constexpr size_t kBfntHeaderSize = 32;

int BfntLoad(const std::string& path, const std::string& member, int key, int paletteFlag);

}  // namespace saver
