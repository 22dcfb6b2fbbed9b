// The sizes the images of a PDF declare, read from its bytes as written.

#include "pooltool/import/pdf_image_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellora::pooltool {
namespace {

struct SizesCase {
  const char* what;
  std::string pdf;
  std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
};

TEST(DeclaredImageSizes, AreTheNumbersOfEachImageDictionary) {
  const std::string stream = " >>\nstream\nxyz\nendstream\nendobj\n";
  const SizesCase cases[] = {
      {"one image",
       "4 0 obj\n<< /Type /XObject /Subtype /Image /Width 31 /Height 21 /Length 3" + stream,
       {{31, 21}}},
      {"no blanks, the size first",
       "4 0 obj<</Height 7/Width 9/Subtype/Image/Length 3" + stream,
       {{9, 7}}},
      {"an absurd size",
       "4 0 obj << /Subtype /Image /Width 100000000 /Height 100000000" + stream,
       {{100000000, 100000000}}},
      {"two images, in the order of the file",
       "4 0 obj << /Subtype /Image /Width 1 /Height 2" + stream +
           "5 0 obj << /Subtype /Image /Width 3 /Height 4" + stream,
       {{1, 2}, {3, 4}}},
      {"a form is no image", "4 0 obj << /Subtype /Form /BBox [0 0 9 9]" + stream, {}},
      {"a longer name is another one",
       "4 0 obj << /Subtype /Images /Width 5 /Height 5" + stream,
       {}},
      {"a size by reference, read from its object",
       "12 0 obj\n100000000\nendobj\n112 0 obj 7 endobj\n"
       "4 0 obj << /Subtype /Image /Width 12 0 R /Height 112 0 R" +
           stream,
       {{100000000, 7}}},
      {"a size by reference to an object not in the bytes is not read",
       "4 0 obj << /Subtype /Image /Width 12 0 R /Height 5" + stream,
       {}},
      {"the size of the next object is not this one's",
       "4 0 obj << /Subtype /Image /Length 3" + stream + "5 0 obj << /Width 8 /Height 8 >>",
       {}},
      {"no image at all", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n", {}},
  };
  for (const SizesCase& c : cases) {
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    for (const FigurePixels& size : declaredImageSizes(c.pdf)) {
      sizes.emplace_back(size.width, size.height);
    }
    EXPECT_EQ(sizes, c.sizes) << c.what;
  }
  // Digits past any bound do not overflow: the size is still past the bound.
  const std::vector<FigurePixels> digits = declaredImageSizes(
      "4 0 obj << /Subtype /Image /Width 99999999999999999999999 /Height 1" + stream);
  ASSERT_EQ(digits.size(), 1u);
  EXPECT_NE(figurePixelsFault(digits[0]), "");
}

}  // namespace
}  // namespace pellora::pooltool
