#pragma once
// The figure command's picture on the terminal pellora-pool runs in, asked what it shows as
// pellora asks it.

#include "pooltool/figure_display.h"

namespace pellora::pooltool {

class TerminalFigureDisplay final : public FigureDisplay {
 public:
  // Only where both the keys and the output are a terminal that may be asked: otherwise false at
  // once, and nothing is sent.
  bool show(const std::string& title, const std::filesystem::path& file) override;
};

}  // namespace pellora::pooltool
