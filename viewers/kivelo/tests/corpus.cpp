/*
 * Makes JPEG test data and reference results. Seeded pictures are compressed with libjpeg, either
 * from scanlines or from planes that WriteRaw converts and down-samples itself, while flat
 * pictures are put together segment by segment without the library. The two Libjpeg functions
 * decode the same kind of bytes into coefficients or pixels to compare with. In-memory sources and
 * files take the place of real ones and can be told to fail or to change between two opens.
 */
#include "viewers/kivelo/tests/corpus.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// libjpeg's header needs size_t and FILE first.
#include <jpeglib.h>

namespace kivelo::testing {

std::vector<uint8_t> PicturePixels(const CorpusSpec& s) {
  std::vector<uint8_t> px(size_t(s.width) * size_t(s.height) * size_t(s.components));
  // The 1 added keeps seed 0 from starting at zero. The unsigned arithmetic wraps on purpose, so a
  // seed gives the same noise on every run.
  uint32_t noise = uint32_t(s.seed) * 2654435761u + 1;
  auto next = [&noise] {
    noise = noise * 1664525u + 1013904223u;
    // Taken from the top five bits, because the low bits of a generator modulo a power of two
    // repeat after a few steps.
    return int(noise >> 27) - 16;  // -16..15
  };
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      double fx = double(x) / std::max(1, s.width), fy = double(y) / std::max(1, s.height);
      double base[3] = {
          200 * fx + 40 * std::sin(fy * 9 + s.seed),
          60 + 150 * fy + 30 * std::cos(fx * 13),
          128 + 100 * std::sin((fx + fy) * 7 + s.seed),
      };
      // Hard edges now and then, as photographs have.
      if (((x / 16) + (y / 12) + s.seed) % 7 == 0) base[0] = 255 - base[0], base[2] = 30;
      // Noise is drawn once per sample, so grey and colour pictures with the same seed and size
      // differ in their noise as well.
      for (int c = 0; c < s.components; ++c) {
        // The sum can leave 0..255: red can fall to about -56 with noise, which a bare cast would
        // turn into a bright 200. Hence the clamp.
        int v = int(base[c]) + next();
        px[(size_t(y) * size_t(s.width) + size_t(x)) * size_t(s.components) + size_t(c)] =
            uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
  return px;
}

namespace {

// Raw planes: each component down-sampled by averaging (any ratio) and
// padded to whole MCUs.
void WriteRaw(jpeg_compress_struct& ci, const CorpusSpec& s, const std::vector<uint8_t>& px) {
  int hmax = 1, vmax = 1;
  // The largest factors set the MCU size, 8 * hmax by 8 * vmax pixels, and the down-sampling ratio
  // of each component.
  for (int c = 0; c < s.components; ++c) hmax = std::max(hmax, s.sampling[c].h), vmax = std::max(vmax, s.sampling[c].v);
  // Y Cb Cr from R G B the JFIF way.
  std::vector<double> ycc(px.size());
  // Raw input skips libjpeg's own colour conversion, so the planes must already be in the colour
  // space of the file. Grey samples pass unchanged.
  for (size_t i = 0; i < px.size(); i += size_t(s.components)) {
    if (s.components == 1) {
      ycc[i] = px[i];
      continue;
    }
    double r = px[i], g = px[i + 1], b = px[i + 2];
    ycc[i] = 0.299 * r + 0.587 * g + 0.114 * b;
    ycc[i + 1] = -0.168736 * r - 0.331264 * g + 0.5 * b + 128;
    ycc[i + 2] = 0.5 * r - 0.418688 * g - 0.081312 * b + 128;
  }
  // Rounded up to whole MCUs: a width of 70 with hmax 3 gives (70 + 23) / 24 = 3 MCUs, or 72
  // pixels. A component with factor 2 then has 3 * 8 * 2 = 48 samples a row.
  int mcusAcross = (s.width + 8 * hmax - 1) / (8 * hmax), mcusDown = (s.height + 8 * vmax - 1) / (8 * vmax);
  std::vector<std::vector<uint8_t>> planes(size_t(s.components));
  std::vector<int> widths(size_t(s.components)), heights(size_t(s.components));
  for (int c = 0; c < s.components; ++c) {
    int w = mcusAcross * 8 * s.sampling[c].h, h = mcusDown * 8 * s.sampling[c].v;
    widths[size_t(c)] = w, heights[size_t(c)] = h;
    std::vector<uint8_t>& plane = planes[size_t(c)];
    plane.resize(size_t(w) * size_t(h));
    // Whole-number division lets areas differ in size when the ratio is not whole. With hmax 3 and
    // factor 2, sample 0 covers column 0 and sample 1 covers columns 1 and 2.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The picture area this sample covers, clamped to the picture.
        int x0 = x * hmax / s.sampling[c].h, x1 = (x + 1) * hmax / s.sampling[c].h;
        int y0 = y * vmax / s.sampling[c].v, y1 = (y + 1) * vmax / s.sampling[c].v;
        double sum = 0;
        int n = 0;
        // At least one pixel is taken, so n is not zero at the division below.
        for (int yy = y0; yy < std::max(y1, y0 + 1); ++yy)
          for (int xx = x0; xx < std::max(x1, x0 + 1); ++xx) {
            // Samples in the padding repeat the last column or row, which avoids a hard edge at
            // the picture border.
            int cx = std::min(xx, s.width - 1), cy = std::min(yy, s.height - 1);
            sum += ycc[(size_t(cy) * size_t(s.width) + size_t(cx)) * size_t(s.components) + size_t(c)];
            ++n;
          }
        double v = sum / n;
        plane[size_t(y) * size_t(w) + size_t(x)] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
      }
  }
  // Each call to jpeg_write_raw_data takes exactly one row of MCUs. The row pointers live in
  // vectors that must last until that call.
  for (int row = 0; row < mcusDown; ++row) {
    std::vector<std::vector<JSAMPROW>> rows(size_t(s.components));
    JSAMPARRAY arrays[4] = {};
    for (int c = 0; c < s.components; ++c) {
      // A component supplies 8 lines per vertical factor, while the count passed to libjpeg is the
      // full 8 * vmax for all of them.
      int lines = 8 * s.sampling[c].v;
      for (int i = 0; i < lines; ++i)
        rows[size_t(c)].push_back(planes[size_t(c)].data() + size_t(row * lines + i) * size_t(widths[size_t(c)]));
      arrays[c] = rows[size_t(c)].data();
    }
    jpeg_write_raw_data(&ci, arrays, JDIMENSION(8 * vmax));
  }
}

}  // namespace

std::vector<uint8_t> MakeJpeg(const CorpusSpec& s) { return MakeJpeg(s, PicturePixels(s)); }

// Asks level once per pixel with the block position, so each 8x8 block is one even grey. Levels
// 0..15 map to 0..255, since 17 * 15 = 255. Quality 100 keeps the quantisation fine.
std::vector<uint8_t> GreyLevels(int width, int height, int (*level)(int bx, int by)) {
  std::vector<uint8_t> px(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[size_t(y) * size_t(width) + size_t(x)] = uint8_t(17 * level(x / 8, y / 8));
  return MakeJpeg({.width = width, .height = height, .components = 1, .sampling = {{1, 1}}, .quality = 100}, px);
}

// px holds rows without padding, components interleaved, and must match the size in the spec.
std::vector<uint8_t> MakeJpeg(const CorpusSpec& s, const std::vector<uint8_t>& px) {
  jpeg_compress_struct ci{};
  jpeg_error_mgr err{};
  ci.err = jpeg_std_error(&err);
  // Set after jpeg_std_error, which fills in all handlers and would overwrite it. The standard
  // handler for fatal errors still ends the program, but its message is silenced as well.
  err.output_message = [](j_common_ptr) {};  // "tables too coarse for baseline" is what the 16-bit cases want
  jpeg_create_compress(&ci);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // Starting from a null pointer, libjpeg allocates the buffer itself and may replace it as it
  // grows. The pointer and size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&ci, &out, &outSize);
  ci.image_width = JDIMENSION(s.width);
  ci.image_height = JDIMENSION(s.height);
  ci.input_components = s.components;
  // Has to be set before jpeg_set_defaults, which derives the file's colour space from it.
  ci.in_color_space = s.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&ci);
  if (s.components == 3) jpeg_set_colorspace(&ci, JCS_YCbCr);
  // Without the baseline limit, low qualities may give table values above 255, which are then
  // written as 16-bit entries.
  jpeg_set_quality(&ci, s.quality, s.forceBaseline ? TRUE : FALSE);
  // Comes after the defaults and the colour space, because both set sampling factors of their own.
  for (int c = 0; c < s.components; ++c) {
    ci.comp_info[c].h_samp_factor = s.sampling[c].h;
    ci.comp_info[c].v_samp_factor = s.sampling[c].v;
  }
  ci.restart_interval = unsigned(s.restart);
  ci.optimize_coding = s.optimize ? TRUE : FALSE;
  ci.raw_data_in = s.raw ? TRUE : FALSE;
  ci.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&ci, TRUE);
  if (s.raw) {
    WriteRaw(ci, s, px);
  } else {
    while (ci.next_scanline < ci.image_height) {
      // The interface takes non-const rows although it only reads them. jpeg_write_scanlines
      // advances next_scanline, which ends the loop.
      JSAMPROW row = const_cast<uint8_t*>(px.data()) + size_t(ci.next_scanline) * size_t(s.width) * size_t(s.components);
      jpeg_write_scanlines(&ci, &row, 1);
    }
  }
  jpeg_finish_compress(&ci);
  std::vector<uint8_t> bytes(out, out + outSize);
  jpeg_destroy_compress(&ci);
  // The buffer came from malloc and belongs to the caller; destroying the compressor does not free
  // it.
  std::free(out);
  return bytes;
}

std::vector<CorpusSpec> Corpus() {
  std::vector<CorpusSpec> c;
  // Designated initialisers must follow the order of the fields in CorpusSpec, and a field left
  // out takes its default there. That holds for the sampling of entries that give none.
  auto add = [&c](CorpusSpec s) { c.push_back(s); };
  add({.name = "1x1 pixel", .width = 1, .height = 1, .sampling = {{1, 1}, {1, 1}, {1, 1}}});
  add({.name = "grey 100x100", .width = 100, .height = 100, .components = 1, .sampling = {{1, 1}}});
  // 40x33 makes 5 by 5 blocks, so a restart interval of 1 puts 24 restart markers between the 25
  // MCUs.
  add({.name = "grey restart 1", .width = 40, .height = 33, .components = 1, .sampling = {{1, 1}}, .restart = 1});
  add({.name = "4:4:4 q90", .width = 77, .height = 45, .sampling = {{1, 1}, {1, 1}, {1, 1}}, .quality = 90});
  add({.name = "4:2:2 q50", .width = 130, .height = 70, .sampling = {{2, 1}, {1, 1}, {1, 1}}, .quality = 50});
  add({.name = "4:2:0 q75", .width = 200, .height = 150, .seed = 3});
  add({.name = "4:2:0 restart 7", .width = 150, .height = 90, .restart = 7, .seed = 4});
  add({.name = "1x2", .width = 60, .height = 50, .sampling = {{1, 2}, {1, 1}, {1, 1}}, .quality = 80});
  add({.name = "4x1", .width = 90, .height = 20, .sampling = {{4, 1}, {1, 1}, {1, 1}}, .quality = 60});
  // MCUs of 24x16 leave 5 columns and 3 rows for the last ones, so partly filled MCUs are tested
  // on both edges.
  add({.name = "3x2", .width = 101, .height = 67, .sampling = {{3, 2}, {1, 1}, {1, 1}}, .quality = 85});
  add({.name = "q10 16-bit tables", .width = 64, .height = 64, .quality = 10, .forceBaseline = false});
  add({.name = "q100", .width = 48, .height = 40, .sampling = {{1, 1}, {1, 1}, {1, 1}}, .quality = 100});
  add({.name = "optimised 2x2", .width = 123, .height = 77, .quality = 70, .optimize = true});
  // Factor 2 beside a maximum of 3 is no whole ratio, which libjpeg's own down-sampler refuses.
  // Raw planes get round that.
  add({.name = "raw 3x1 2x1 1x1", .width = 70, .height = 30, .sampling = {{3, 1}, {2, 1}, {1, 1}}, .raw = true});
  add({.name = "raw 2x2 1x2 2x1", .width = 50, .height = 41, .sampling = {{2, 2}, {1, 2}, {2, 1}}, .raw = true});
  add({.name = "raw 1x1 2x2 2x2", .width = 33, .height = 35, .sampling = {{1, 1}, {2, 2}, {2, 2}}, .raw = true});
  add({.name = "1000x600 4:2:0", .width = 1000, .height = 600, .quality = 75, .seed = 7});
  return c;
}

namespace {

// A decompressor on the bytes, its header read.
struct LibjpegReader {
  // Its err pointer leads to the member below, so a reader has to stay where it was built and must
  // not be copied.
  jpeg_decompress_struct di{};
  jpeg_error_mgr err{};
  explicit LibjpegReader(const std::vector<uint8_t>& jpeg) {
    di.err = jpeg_std_error(&err);
    jpeg_create_decompress(&di);
    // The bytes are not copied, so the vector has to outlive the reader.
    jpeg_mem_src(&di, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&di, TRUE);
  }
  ~LibjpegReader() { jpeg_destroy_decompress(&di); }
};

}  // namespace

std::vector<LibCoefficients> LibjpegCoefficients(const std::vector<uint8_t>& jpeg) {
  LibjpegReader reader(jpeg);
  jpeg_decompress_struct& di = reader.di;
  // The arrays belong to the decompressor and go when the reader does, hence the copy into out.
  jvirt_barray_ptr* arrays = jpeg_read_coefficients(&di);
  std::vector<LibCoefficients> out(size_t(di.num_components));
  for (int c = 0; c < di.num_components; ++c) {
    jpeg_component_info& comp = di.comp_info[c];
    LibCoefficients& lc = out[size_t(c)];
    // Counts the blocks that cover the component, without the padding to whole MCUs: luma of a
    // 4:2:0 picture 100 wide has 13 blocks across, though its 7 MCUs hold 14.
    lc.widthInBlocks = int(comp.width_in_blocks);
    lc.heightInBlocks = int(comp.height_in_blocks);
    lc.coef.resize(size_t(lc.widthInBlocks) * size_t(lc.heightInBlocks) * 64);
    // libjpeg keeps both tables and blocks in natural row order, not the zigzag order of the file,
    // so index i means the same frequency in both.
    for (int i = 0; i < 64; ++i) lc.quant[i] = comp.quant_table->quantval[i];
    for (int by = 0; by < lc.heightInBlocks; ++by) {
      // Fetches one block row at a time for reading only; the pointer is used before the next row
      // is asked for.
      JBLOCKARRAY row = (*di.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&di), arrays[c], JDIMENSION(by),
                                                       1, FALSE);
      for (int bx = 0; bx < lc.widthInBlocks; ++bx)
        for (int i = 0; i < 64; ++i)
          lc.coef[(size_t(by) * size_t(lc.widthInBlocks) + size_t(bx)) * 64 + size_t(i)] = row[0][bx][i];
    }
  }
  jpeg_finish_decompress(&di);
  return out;
}

std::vector<uint8_t> LibjpegDecode(const std::vector<uint8_t>& jpeg, int* components, bool floatPlain) {
  LibjpegReader reader(jpeg);
  jpeg_decompress_struct& di = reader.di;
  di.out_color_space = di.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Selects the floating-point transform and plain repetition of chroma samples. This has to come
  // after the header is read, which resets the options, and before decompression starts.
  if (floatPlain) {
    di.dct_method = JDCT_FLOAT;
    di.do_fancy_upsampling = FALSE;
  }
  jpeg_start_decompress(&di);
  *components = di.output_components;
  // The output size is worked out by jpeg_start_decompress, so it is read only after that call.
  size_t stride = size_t(di.output_width) * size_t(di.output_components);
  std::vector<uint8_t> px(stride * di.output_height);
  while (di.output_scanline < di.output_height) {
    JSAMPROW row = px.data() + size_t(di.output_scanline) * stride;
    jpeg_read_scanlines(&di, &row, 1);
  }
  jpeg_finish_decompress(&di);
  return px;
}

int64_t MemorySource::Read(uint8_t* buffer, size_t count) {
  // A negative failAt_ means no failure. The position is tested only as a read begins, so one that
  // starts before failAt_ can run past it, and the next one fails.
  if (failAt_ >= 0 && int64_t(pos_) >= failAt_) return -1;
  // At the end of the bytes n is 0, which the byte reader takes as the end of the file.
  size_t n = std::min(count, bytes_.size() - pos_);
  if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, n);
  pos_ += n;
  return int64_t(n);
}

TestDecoder::TestDecoder() {
  // The callback holds this, so the object must not be copied or moved while the decoder can still
  // print.
  d.print = [this](const std::string& s) { console += s; };
}

std::unique_ptr<ByteSource> MemoryFiles::OpenRead(const std::string& name) {
  ++opens;
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].first == name) {
      // From the second open on, counting opens of any name, the first file delivers another
      // entry's bytes, as if it had changed between the two passes.
      if (opens > 1 && replaceOnSecondOpen >= 0 && i == 0)
        return std::make_unique<MemorySource>(files[size_t(replaceOnSecondOpen)].second, readFailsAt);
      return std::make_unique<MemorySource>(files[i].second, readFailsAt);
    }
  return nullptr;
}

bool MemoryFiles::WriteWhole(const std::string& name, const std::string& bytes) {
  // Refused before anything is touched, so a failed write leaves an existing file as it was.
  if (writeFails) return false;
  for (auto& f : files)
    if (f.first == name) {
      f.second.assign(bytes.begin(), bytes.end());
      return true;
    }
  files.emplace_back(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return true;
}

JpegBytes& JpegBytes::Raw(std::initializer_list<int> b) {
  for (int v : b) bytes.push_back(uint8_t(v));
  return *this;
}

JpegBytes& JpegBytes::Segment(int marker, const std::vector<uint8_t>& body) {
  // The length counts its own two bytes: a body of 65 gives 67, written as 00 43. It has 16 bits,
  // so a body can have at most 65533 bytes.
  size_t length = body.size() + 2;
  bytes.push_back(0xFF);
  bytes.push_back(uint8_t(marker));
  bytes.push_back(uint8_t(length >> 8));
  bytes.push_back(uint8_t(length));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return *this;
}

JpegBytes& JpegBytes::Eoi() { return Raw({0xFF, 0xD9}); }

std::vector<uint8_t> DqtBody(int id, int value) {
  // All 65 bytes get the value, then the first is replaced by the table number. A high half of 0
  // in it means 8-bit values.
  std::vector<uint8_t> b(65, uint8_t(value));
  b[0] = uint8_t(id);
  return b;
}

std::vector<uint8_t> SofBody(int width, int height, const std::vector<std::array<int, 3>>& comps) {
  // The leading 8 is the sample precision, and height comes before width. Each triple is
  // identifier, sampling factors in one byte, and quantisation table.
  std::vector<uint8_t> b{8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width),
                         uint8_t(comps.size())};
  for (const auto& c : comps)
    for (int v : c) b.push_back(uint8_t(v));
  return b;
}

std::vector<uint8_t> DhtOneCodeBody(int classId, int symbol) {
  // One class byte, 16 counts and one symbol, the smallest table HuffmanTableDefine takes up. The
  // single code has length 1 and is the bit 0.
  std::vector<uint8_t> b(18, 0);
  b[0] = uint8_t(classId);
  b[1] = 1;
  b[17] = uint8_t(symbol);
  return b;
}

std::vector<uint8_t> SosBody(const std::vector<std::array<int, 2>>& comps) {
  std::vector<uint8_t> b{uint8_t(comps.size())};
  for (const auto& c : comps)
    for (int v : c) b.push_back(uint8_t(v));
  // A baseline scan covers all coefficients, 0 to 63, in one go.
  for (int v : {0, 63, 0}) b.push_back(uint8_t(v));
  return b;
}

namespace {

// Each block is two zero bits: one for a DC difference of zero, one for end of block, so all
// coefficients are zero. The stream stops after the scan data, and an end marker is left to the
// caller.
JpegBytes Flat(int width, int height, int components) {
  JpegBytes j;
  std::vector<std::array<int, 3>> frame;
  std::vector<std::array<int, 2>> scan;
  for (int c = 1; c <= components; ++c) frame.push_back({c, 0x11, 0}), scan.push_back({c, 0x00});
  j.Segment(0xDB, DqtBody(0, 1)).Segment(0xC0, SofBody(width, height, frame));
  j.Segment(0xC4, DhtOneCodeBody(0x00, 0)).Segment(0xC4, DhtOneCodeBody(0x10, 0));
  j.Segment(0xDA, SosBody(scan));
  int blocks = ((width + 7) / 8) * ((height + 7) / 8) * components;
  int bits = 2 * blocks;
  j.bytes.insert(j.bytes.end(), size_t(bits / 8), 0x00);
  // The last byte is filled up with ones. A grey 20x10 picture has 3 * 2 = 6 blocks and 12 bits:
  // one zero byte, then 0xFF >> 4 = 0x0F.
  if (bits % 8) j.bytes.push_back(uint8_t(0xFF >> (bits % 8)));
  return j;
}

}  // namespace

JpegBytes GreyFlat(int width, int height) { return Flat(width, height, 1); }
JpegBytes ColourFlat(int width, int height) { return Flat(width, height, 3); }

}  // namespace kivelo::testing
