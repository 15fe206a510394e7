// KIVELO, the JPEG viewer: the command line, the two passes over the file,
// the scan drivers that decode and show MCU row by MCU row, and the exit code.
//
// Exit codes: 0 a normal end, a file without a frame, a picture with too many
// colours for the palette, Ctrl-C; 1 no argument or -?; 2 a wrong option, a
// second or no file name, a JPEG file that cannot be opened; 3 format and
// data errors, palette-file errors; 4 a colour space other than one or three
// components, a non-interleaved scan of several components, no memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "viewers/kivelo/decoder.h"

namespace kivelo {

// How the viewer reaches files (DOS names).
class FileAccess {
 public:
  virtual ~FileAccess() = default;
  // nullptr when the file cannot be opened for reading.
  virtual std::unique_ptr<ByteSource> OpenRead(const std::string& name) = 0;
  // false when the file cannot be created or written whole.
  virtual bool WriteWhole(const std::string& name, const std::string& bytes) = 0;
};

// The scan MCU row by MCU row: the console polled, every MCU across decoded
// and converted (decodeOne gets its column in pixels), then the row output
// (its first picture line).
void McuRowsDecode(Decoder& d, const std::function<void(Decoder&, int)>& decodeOne,
                   const std::function<void(Decoder&, int)>& output);

void JpegOptionsDefault(Options& options);
void JpegUsagePrint(Decoder& d);
// Reads the options and the file name into d (".jpg" added to a name
// without an extension); a mistake prints its message and throws JpegExit.
void CommandLineRead(Decoder& d, const std::vector<std::string>& args);

// The whole run after the console and the hooks are bound; returns the exit
// code.
int JpegViewerRun(Decoder& d, const std::vector<std::string>& args, FileAccess& files);

// The program: the DOS console (a line end written as CR LF, as a C program's
// standard output in text mode), console keys, the Ctrl-C handler while it
// draws, files through DOS handles; arguments in Shift-JIS.
int JpegViewerMain(int argc, char** argv);

}  // namespace kivelo
