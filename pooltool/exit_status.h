#pragma once
// The exit statuses of pellora-pool.

namespace pellora::pooltool {

inline constexpr int kDone = 0;
inline constexpr int kFindings = 1;  // not converted, or not clean
inline constexpr int kTrouble = 2;   // bad command line, or a file that cannot be read or written

}  // namespace pellora::pooltool
