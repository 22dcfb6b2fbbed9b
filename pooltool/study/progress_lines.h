#pragma once
// The line layout of the progress report: columns padded with blanks, and pool headings cut to
// the 80 columns of a line.

#include <string>

#include "pooltool/output_style.h"

namespace pellora::pooltool {

inline constexpr int kReportWidth = 80;

std::string padded(std::string text, std::size_t width);
std::string rightAligned(const std::string& text, std::size_t width);

// The lead of a line and as much of the heading (pool text) as fits in the report's width; the
// lead alone, without its trailing blanks, when there is no heading.
std::string withHeading(const std::string& lead, const std::string& heading,
                        const OutputStyle& style);

}  // namespace pellora::pooltool
