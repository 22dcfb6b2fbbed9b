// The bytes of a picture: kitty's chunks, the PNG header, the erasing of cells.

#include "terminal/picture/picture_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/picture/picture_file.h"

namespace pellora {
namespace {

// A PNG header of `width` x `height` followed by `rest` bytes of filler.
std::string pngHeader(unsigned width, unsigned height, std::size_t rest = 0) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (const unsigned value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 255);
  }
  return bytes + std::string(rest, 'x');
}

TEST(PngSize, IsTheHeadersWhenItIsAPngOfAShowableSize) {
  EXPECT_EQ(pngSize(pngHeader(160, 120)).value().width, 160);
  EXPECT_EQ(pngSize(pngHeader(160, 120)).value().height, 120);
  EXPECT_FALSE(pngSize(pngHeader(0, 120)));
  EXPECT_FALSE(pngSize(pngHeader(100000, 120)));
  EXPECT_FALSE(pngSize("GIF89a and more bytes than a header"));
  EXPECT_FALSE(pngSize(pngHeader(160, 120).substr(0, 20)));
}

TEST(KittyPicture, IsThePngInChunksOfAtMost4096Bytes) {
  Picture picture{pngHeader(160, 120, 5000), {160, 120}, {}};
  const std::string bytes = kittyPicture(picture, PicturePlace{1, 82, 18, 49}, 7);
  const std::string first = "\x1b[1;82H\x1b_Ga=T,f=100,t=d,i=7,c=49,r=18,C=1,q=2,m=1;";
  ASSERT_TRUE(bytes.starts_with(first)) << bytes.substr(0, 80);
  // 5024 bytes are 6700 in base64: one full chunk, then the rest with m=0.
  const std::size_t second = bytes.find("\x1b\\\x1b_Gm=0;");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(second - first.size(), 4096u);
  EXPECT_EQ(bytes.size() - second - 9 - 2, 6700u - 4096u);
  EXPECT_TRUE(bytes.ends_with("\x1b\\"));
  EXPECT_EQ(bytes.find_first_of("\r\n"), std::string::npos);
}

TEST(KittyPicture, ASmallOneIsOneChunk) {
  Picture picture{"abc", {1, 1}, {}};
  EXPECT_EQ(kittyPicture(picture, PicturePlace{27, 1, 8, 20}, 1),
            "\x1b[27;1H\x1b_Ga=T,f=100,t=d,i=1,c=20,r=8,C=1,q=2,m=0;YWJj\x1b\\");
  EXPECT_EQ(kittyRemoval(1), "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
}

TEST(CellsErased, BlanksEachRowOfThePlaceToTheRightEdge) {
  EXPECT_EQ(cellsErased(PicturePlace{3, 82, 2, 10}), "\x1b[0m\x1b[3;82H\x1b[K\x1b[4;82H\x1b[K");
}

}  // namespace
}  // namespace pellora
