/*
 * Tests a memory-backed byte stream built from a vector of bytes. The tests cover short reads at
 * the end of the data and seeks from each origin, including seeks past the end. They also cover
 * writes that overwrite bytes, extend the data or leave a zero-filled gap, and refused arguments
 * that leave the position and size unchanged. Each test builds its own stream, so no state is
 * shared between tests.
 */
#include "MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Steinberg;
using vst3host::MemoryStream;

namespace {

// Reading 3 of 5 bytes leaves 2 bytes, so the 8-byte request returns only 2 and still reports
// kResultOk. The next read at the end gets 0 bytes, still with success, and a null count pointer
// is also accepted.
TEST(MemoryStream, AShortReadAtTheEndSucceedsWithTheRealCount) {
  MemoryStream stream({1, 2, 3, 4, 5});
  std::uint8_t buffer[8] = {};
  int32 read = -1;
  ASSERT_EQ(stream.read(buffer, 3, &read), kResultOk);
  EXPECT_EQ(read, 3);
  ASSERT_EQ(stream.read(buffer, 8, &read), kResultOk);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(buffer[0], 4);
  EXPECT_EQ(buffer[1], 5);
  ASSERT_EQ(stream.read(buffer, 8, &read), kResultOk);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(stream.read(buffer, 1, nullptr), kResultOk);
}

TEST(MemoryStream, SeeksFromEachOrigin) {
  MemoryStream stream({1, 2, 3, 4, 5});
  struct Case {
    int64 offset;
    int32 mode;
    tresult result;
    int64 position;  // afterwards
  };
  // All cases share one stream and run in order, so each position follows from the one before: set
  // 2 gives 2, cur -1 gives 1, end 0 gives 5, and end +3 gives 8, past the data. The three refused
  // cases then leave the position at 8.
  const Case cases[] = {
      {2, IBStream::kIBSeekSet, kResultOk, 2},   {-1, IBStream::kIBSeekCur, kResultOk, 1},
      {0, IBStream::kIBSeekEnd, kResultOk, 5},   {3, IBStream::kIBSeekEnd, kResultOk, 8},
      {-1, IBStream::kIBSeekSet, kInvalidArgument, 8}, {-9, IBStream::kIBSeekCur, kInvalidArgument, 8},
      {0, 7, kInvalidArgument, 8},
  };
  for (const Case& entry : cases) {
    int64 result = -1;
    EXPECT_EQ(stream.seek(entry.offset, entry.mode, &result), entry.result) << entry.offset;
    int64 position = -1;
    ASSERT_EQ(stream.tell(&position), kResultOk);
    EXPECT_EQ(position, entry.position) << entry.offset;
    // The seek's out value is checked only when the seek succeeds.
    if (entry.result == kResultOk) {
      EXPECT_EQ(result, entry.position);
    }
  }
  EXPECT_EQ(stream.tell(nullptr), kInvalidArgument);
}

// Trace: seeking to 2 in {1,2,3} and writing 9,9 overwrites byte 2 and appends one byte, leaving
// the position at 4. Seeking +2 moves to 6, past the 4-byte end. Writing one 9 there zero-fills
// bytes 4 and 5, so the result has 7 bytes.
TEST(MemoryStream, WritesOverwriteGrowAndFillGapsWithZeros) {
  MemoryStream stream({1, 2, 3});
  std::uint8_t data[] = {9, 9};
  int32 written = 0;
  ASSERT_EQ(stream.seek(2, IBStream::kIBSeekSet, nullptr), kResultOk);
  ASSERT_EQ(stream.write(data, 2, &written), kResultOk);
  EXPECT_EQ(written, 2);
  ASSERT_EQ(stream.seek(2, IBStream::kIBSeekCur, nullptr), kResultOk);
  ASSERT_EQ(stream.write(data, 1, nullptr), kResultOk);
  EXPECT_EQ(stream.GetData(), (std::vector<std::uint8_t>{1, 2, 9, 9, 0, 0, 9}));
}

TEST(MemoryStream, RefusesBadArguments) {
  MemoryStream stream({1, 2, 3});
  std::uint8_t buffer[4];
  int32 count = 7;
  EXPECT_EQ(stream.read(buffer, -1, &count), kInvalidArgument);
  // A refused read still resets the count from 7 to 0.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stream.read(nullptr, 2, &count), kInvalidArgument);
  EXPECT_EQ(stream.write(nullptr, 2, &count), kInvalidArgument);
  EXPECT_EQ(stream.write(buffer, -1, &count), kInvalidArgument);
  // An offset of 2^40 is refused even with a valid origin.
  EXPECT_EQ(stream.seek(int64{1} << 40, IBStream::kIBSeekSet, nullptr), kInvalidArgument);
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_EQ(stream.GetData().size(), 3u);
}

}  // namespace
