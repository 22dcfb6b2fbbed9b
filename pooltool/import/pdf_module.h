#pragma once
// Between pellora-pool and its PDF module (pellora-pool-pdf.so), which holds the PDF and picture
// libraries so that only the commands that read a PDF load them. The module brings the C++
// runtime those libraries need, the tool has its own linked in: so nothing of C++ crosses here,
// neither objects nor throws, only plain values, and bytes that the other side copies at once.

#include <cstddef>

extern "C" {

// Hands over `size` bytes, which the receiver copies before it returns.
struct PelloraBytesTaker {
  void (*take)(void* into, const char* bytes, std::size_t size);
  void* into;
};

struct PelloraPageImage {
  int id;
  double x1, y1, x2, y2;  // points from the page's top left corner
};

struct PelloraImageTaker {
  void (*take)(void* into, const PelloraPageImage* image);
  void* into;
};

// Each call that can fail gives 0, or the exit status of its failure, whose message it has
// handed to `failed` first; or kPelloraOutOfMemory, with no message.
inline constexpr int kPelloraOutOfMemory = -1;
struct PelloraPdfModule {
  int hasPictures;  // built with poppler's GLib interface and cairo
  // The document in `bytes` of the file `name`, kept in `*document` until closeDocument.
  int (*openDocument)(const char* bytes, std::size_t size, const char* name, void** document,
                      PelloraBytesTaker failed);
  void (*closeDocument)(void* document);
  // The text of each page in turn, in UTF-8, as laid out on the page.
  int (*pageTexts)(void* document, PelloraBytesTaker page, PelloraBytesTaker failed);
  int (*openPictures)(void* document, void** pictures, PelloraBytesTaker failed);
  void (*closePictures)(void* pictures);
  int (*pageImages)(void* pictures, int page, PelloraImageTaker image, PelloraBytesTaker failed);
  int (*imagePng)(void* pictures, int page, int imageId, PelloraBytesTaker png,
                  PelloraBytesTaker failed);
  int (*pagePng)(void* pictures, int page, PelloraBytesTaker png, PelloraBytesTaker failed);
};

// The module's one entry, found by this name.
const PelloraPdfModule* pelloraPdfModule();
}

// The module's file (pooltool/modules.h says where it is found).
inline constexpr const char* kPdfModuleFile = "pellora-pool-pdf.so";
inline constexpr const char* kPdfModuleEntry = "pelloraPdfModule";
