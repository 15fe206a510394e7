/*
 * Turns a picture file into 600-byte printer bands: ZodiacPictureRead fills one buffer of at most
 * 32400 bytes and passes what it got to PictureBands for slicing, while a failed open or read
 * gives no bands.
 */
#include "cover/picture.h"

#include <algorithm>

#include "platform/doshandle.h"
#include "platform/errors.h"

namespace cover {

std::vector<std::string> PictureBands(std::string_view bytes) {
  bytes = bytes.substr(0, std::min(bytes.size(), size_t(kPictureBytesMax)));
  std::vector<std::string> bands;
  for (size_t at = 0; at < bytes.size(); at += kBandBytes) {
    std::string band(bytes.substr(at, kBandBytes));
    band.resize(kBandBytes, '\0');
    bands.push_back(std::move(band));
  }
  return bands;
}

std::vector<std::string> ZodiacPictureRead(const std::string& dosPath) {
  int handle = 0;
  try {
    handle = platform::HandleOpen(dosPath, platform::HandleAccess::Read);
  } catch (const platform::BasicError&) {
    return {};
  }
  std::string bytes(kPictureBytesMax, '\0');
  size_t got = 0;
  bool whole = true;
  try {
    // n starts at 1 to let the first read happen. A short read is not the end; only a read of 0
    // bytes or a full buffer is.
    for (size_t n = 1; n > 0 && got < bytes.size(); got += n)
      n = platform::HandleRead(handle, bytes.data() + got, bytes.size() - got);
  } catch (const platform::BasicError&) {
    whole = false;
  }
  try {
    platform::HandleClose(handle);
  } catch (const platform::BasicError&) {
    // Read is all the picture needed of it.
  }
  if (!whole) return {};
  // Without this cut, the buffer's unused zeros would become blank bands: 700 bytes must give two
  // bands, not 54.
  bytes.resize(got);
  return PictureBands(bytes);
}

}  // namespace cover
