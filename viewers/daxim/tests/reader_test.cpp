#include "viewers/daxim/reader.h"

#include "picture_fixture.h"

namespace daxim::testing {
namespace {

class Reader : public PictureTest {
 protected:
  // Every byte the reader gives from position `from` for `count` reads.
  static std::vector<int> Bytes(DibReader& r, int64_t from, int count) {
    DibReaderSeek(r, from, 0);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(DibReaderGetc(r));
    return out;
  }
};

TEST_F(Reader, MemoryAndStreamGiveTheSameBytesAndMinusOneOutsideTheFile) {
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += char(i * 7 % 251);
  std::string path = PutFile("DATA.BIN", bytes);
  struct Case {
    const char* name;
    bool stream;
  } const cases[] = {{"memory", false}, {"stream", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibReader r;
    DibReaderCreate(r);
    if (c.stream) platform::FaultInject("MemoryAllocate", 1, platform::kErrDiskFull);
    ASSERT_EQ(DibReaderOpen(r, path), 1);
    EXPECT_EQ(r.mode, c.stream ? ReaderMode::Stream : ReaderMode::Memory);
    EXPECT_EQ(Bytes(r, 0, 3), (std::vector<int>{0, 7, 14}));
    // Across the first block boundary, and the last byte.
    EXPECT_EQ(Bytes(r, 16383, 2), (std::vector<int>{16383 * 7 % 251, 16384 * 7 % 251}));
    EXPECT_EQ(Bytes(r, 39999, 3), (std::vector<int>{39999 * 7 % 251, -1, -1}));
    // Before the start: -1 there, and the file's bytes once the position is back in it.
    EXPECT_EQ(Bytes(r, -2, 3), (std::vector<int>{-1, -1, 0}));
    // A relative seek moves from where the reads left off.
    DibReaderSeek(r, 10, 0);
    DibReaderGetc(r);
    DibReaderSeek(r, 5, 1);
    EXPECT_EQ(DibReaderGetc(r), 16 * 7 % 251);
    DibReaderSeek(r, -100, 1);
    EXPECT_EQ(DibReaderGetc(r), -1);
    EXPECT_FALSE(DibReaderFailed(r));
    DibReaderClose(r);
    EXPECT_EQ(r.mode, ReaderMode::Closed);
    EXPECT_EQ(DibReaderSeek(r, 0, 0), 0);
    DibReaderDestroy(r);
    platform::FaultClear();
  }
}

TEST_F(Reader, OnlyFilesOfOneTo524288BytesGoIntoMemory) {
  struct Case {
    int64_t length;
    ReaderMode mode;
  } const cases[] = {
      {0, ReaderMode::Stream}, {1, ReaderMode::Memory}, {524288, ReaderMode::Memory}, {524289, ReaderMode::Stream}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string path = PutFile("SIZE.BIN", std::string(size_t(c.length), 'z'));
    DibReader r;
    DibReaderCreate(r);
    ASSERT_EQ(DibReaderOpen(r, path), 1);
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(Bytes(r, c.length - 1, 2), (std::vector<int>{c.length > 0 ? 'z' : -1, -1}));
    DibReaderDestroy(r);
  }
  MemoryFile m;
  EXPECT_EQ(MemoryFileAllocate(m, 20000), 1);
  EXPECT_EQ(MemoryFileAllocate(m, 20000), 0);  // only on an empty memory file
  MemoryFileFree(m);
  EXPECT_EQ(m.last, -1);
}

TEST_F(Reader, DosErrorsFailTheOpenOrCountAsTheEndAndAreTold) {
  std::string path = PutFile("DATA.BIN", std::string(600000, 'q'));  // a stream
  DibReader r;
  DibReaderCreate(r);
  EXPECT_EQ(DibReaderOpen(r, "C:\\NONE.BIN"), 0);
  platform::FaultInject("HandleSeek", 1, platform::kErrDiskMedia);
  EXPECT_EQ(DibReaderOpen(r, path), 0);
  platform::FaultClear();
  ASSERT_EQ(DibReaderOpen(r, path), 1);
  EXPECT_EQ(DibReaderGetc(r), 'q');
  DibReaderSeek(r, 300000, 0);  // outside the window read so far
  platform::FaultInject("HandleRead", 1, platform::kErrDiskMedia);
  EXPECT_EQ(DibReaderGetc(r), -1);
  EXPECT_TRUE(DibReaderFailed(r));
  platform::FaultClear();
  EXPECT_EQ(Bytes(r, 0, 1), (std::vector<int>{-1}));  // the end of the data from there on
  DibReaderClose(r);
  // A read error while the file goes into memory fails the open.
  std::string small = PutFile("SMALL.BIN", "abc");
  platform::FaultInject("HandleRead", 1, platform::kErrDiskMedia);
  EXPECT_EQ(DibReaderOpen(r, small), 0);
  platform::FaultClear();
  EXPECT_EQ(r.mode, ReaderMode::Closed);
  EXPECT_EQ(r.memory.last, -1);
  DibReaderDestroy(r);
}

}  // namespace
}  // namespace daxim::testing
