#pragma once
// Where pellora-pool shows the picture of a figure: the terminal it runs in, when that terminal
// can show one. The tool itself knows no terminal; its program passes the display in.

#include <filesystem>
#include <string>

namespace pellora::pooltool {

class FigureDisplay {
 public:
  virtual ~FigureDisplay() = default;
  // Shows the picture in `file` as large as the terminal allows, under the line `title`; false
  // when it cannot be shown there (then nothing has been written).
  virtual bool show(const std::string& title, const std::filesystem::path& file) = 0;
};

}  // namespace pellora::pooltool
