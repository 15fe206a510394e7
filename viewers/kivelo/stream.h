// The JPEG file as KIVELO reads it: the byte reader, the marker segments that
// define the tables, the frame and the scan, and the viewer's own APP9 block
// "TELVA". Only the first frame and its first scan are read.
//
// Both passes check every segment; only the first stores the frame and the
// tables and prints traces and information lines (the second re-reads the
// restart interval and the scan header, checked against what the first
// stored). Every failure ends through Fail with exit code 3.
#pragma once

#include <cstdint>

#include "viewers/kivelo/decoder.h"

namespace kivelo {

// What ScanHeaderRead hands the scan to (the scan drivers of the program).
class ScanDrivers {
 public:
  virtual ~ScanDrivers() = default;
  virtual void Prescan(Decoder& d) = 0;      // colour picture, palette still unknown
  virtual void Interleaved(Decoder& d) = 0;  // Ns = Nf > 1
  virtual void Single(Decoder& d) = 0;       // any other scan
};

// One picture from the start-of-image marker to the end of its first scan.
void JpegStreamRead(Decoder& d, ScanDrivers& drivers);

// The byte reader: refills with one read of kReadBufferSize bytes. The end of
// the file or a read error ends the program.
uint8_t JpegByteReadSlow(Decoder& d);
inline uint8_t JpegByteRead(Decoder& d) {
  ByteReader& r = d.reader;
  if (r.unread > 0) {
    --r.unread;
    return r.buffer[r.pos++];
  }
  return JpegByteReadSlow(d);
}
// Drops the read buffer (a new file, or the second pass).
void ByteReaderReset(Decoder& d, ByteSource* source);

uint16_t Word16Read(Decoder& d);
// The next marker the caller must handle; tables and miscellaneous segments
// met on the way are handled here.
int MarkerSegmentRead(Decoder& d);
// Index of the frame component with the identifier, -1 when there is none.
int ComponentFind(const Decoder& d, int id);

}  // namespace kivelo
