// A picture read from a stream: refused from its first bytes without the rest
// being read, read whole in pieces otherwise, and refused beyond its limit.
#include "cli/pictures/StandardInputPicture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/jpeg/JpegWriter.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

// A pipe whose writing end a thread fills with bytes and then closes. A
// reader that stops early fails the writes, and does not end the test.
class FilledPipe {
 public:
  explicit FilledPipe(std::vector<std::uint8_t> bytes)
      : previousHandler_(std::signal(SIGPIPE, SIG_IGN)) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    read_ = ends[0];
    writer_ = std::thread([bytes = std::move(bytes), end = ends[1], this] {
      std::size_t at = 0;
      while (at < bytes.size()) {
        const ssize_t put = ::write(end, bytes.data() + at, bytes.size() - at);
        if (put <= 0)
          break;  // the reader is gone
        at += static_cast<std::size_t>(put);
      }
      written_ = at;
      ::close(end);
    });
  }
  ~FilledPipe() {
    if (read_ >= 0)
      ::close(read_);
    if (writer_.joinable())
      writer_.join();
    std::signal(SIGPIPE, previousHandler_);
  }
  int readEnd() const { return read_; }
  // Closes the reading end and tells how many bytes were taken in all.
  std::size_t closeAndCountWritten() {
    ::close(read_);
    read_ = -1;
    writer_.join();
    return written_;
  }

 private:
  void (*previousHandler_)(int);
  int read_ = -1;
  std::size_t written_ = 0;
  std::thread writer_;
};

std::optional<ImagingFailure> FailureOf(int descriptor, std::uint64_t limit) {
  try {
    ReadPictureStream(descriptor, "-", limit);
  } catch (const ImagingError& error) {
    return error.fault().kind;
  }
  return std::nullopt;
}

TEST(StandardInputPicture, ReadsAPictureWhole) {
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(test::PatternBitmap(300, 200, 1), 90);
  FilledPipe pipe(jpeg);
  const FileBytes read = ReadPictureStream(pipe.readEnd(), "-", 1 << 20);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), jpeg.begin(), jpeg.end()));
}

// 64 MiB of zeros go unread: the first bytes already tell no picture.
TEST(StandardInputPicture, DataThatIsNoPictureIsRefusedFromItsFirstBytes) {
  FilledPipe pipe(std::vector<std::uint8_t>(std::size_t{64} << 20, 0));
  EXPECT_EQ(FailureOf(pipe.readEnd(), UINT64_MAX), ImagingFailure::WrongFormat);
  EXPECT_LT(pipe.closeAndCountWritten(), std::size_t{1} << 20);

  FilledPipe empty({});
  EXPECT_EQ(FailureOf(empty.readEnd(), UINT64_MAX), ImagingFailure::EmptyFile);
}

TEST(StandardInputPicture, DataBeyondTheLimitIsRefused) {
  std::vector<std::uint8_t> jpeg = EncodeJpeg(test::PatternBitmap(300, 200, 1), 90);
  const std::size_t size = jpeg.size();
  for (const auto& [limit, fails] :
       {std::pair{size - 1, true}, std::pair{size, false}, std::pair{size + 1, false}}) {
    FilledPipe pipe(jpeg);
    EXPECT_EQ(FailureOf(pipe.readEnd(), limit).has_value(), fails) << limit;
  }
}

}  // namespace
}  // namespace tavistry
