#include "devices/io/channel_names.h"

#include <filesystem>

#include "ground/characters.h"
#include "ground/run_error.h"

namespace pellora {
namespace {

constexpr std::size_t kLongestComponent = 255;  // what the file systems we run on take

// The text after the colon of a port name: blanks, then nothing or "BIN" in any case, then blanks.
bool validOptionText(std::string_view option) {
  const std::string_view text = withoutBlanksAround(option);
  return text.empty() || equalNoCase(text, "BIN");
}

}  // namespace

SortedName sortName(std::string_view name, std::source_location where) {
  if (name.size() >= 5 && name[4] == ':' &&
      (equalNoCase(name.substr(0, 4), "LPT1") || equalNoCase(name.substr(0, 4), "LPT2"))) {
    return {NameKind::PrinterPort, name[3] - '0', validOptionText(name.substr(5))};
  }
  const bool forbidden = name.find_first_of(std::string_view("*?\0", 3)) != std::string_view::npos;
  if (forbidden || name.empty() || name.back() == '/') raise(ErrorKind::BadFileName, where);
  for (const std::filesystem::path& component : std::filesystem::path(name)) {
    if (component.native().size() > kLongestComponent) raise(ErrorKind::BadFileName, where);
  }
  return {};
}

}  // namespace pellora
