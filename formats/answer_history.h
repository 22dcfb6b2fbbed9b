#pragma once
// The answer history: one line per answer given in any run, appended by the program at the
// moment of the answer and read by the study commands. It belongs to the user, not to a pool
// directory. A line is six fields, each followed by one tab but the last, which a line feed
// ends:
//   the local time «2026-12-22T14:22:05»; the question id; the answer as the check compared it
//   (upper-cased, the blanks around it trimmed), a tab in it written as a blank; the key; the
//   question's fingerprint, 8 lower-case hex digits; the run kind, "exam" or "all".
// A line counts for a question only while the pool's record has the same fingerprint.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pellora {

enum class RunKind { Exam, All };

struct HistoryAnswer {
  std::string time;  // YYYY-MM-DDTHH:MM:SS
  std::string id;
  std::string answer;
  std::string key;
  std::uint32_t fingerprint = 0;
  RunKind kind = RunKind::All;
};

// FNV-1a, 32 bits, over the question line and the four answer lines as the pool file holds
// them, each without its line end and followed by one line feed.
std::uint32_t questionFingerprint(std::string_view questionLine,
                                  std::span<const std::string> answers);

// The time field of a local date and time.
std::string historyTime(int year, int month, int day, int hour, int minute, int second);

// --- Writing ---

// The line of an answer, its line feed included.
std::string historyLine(const HistoryAnswer& answer);

// --- Reading ---

// The answer of a line without its line feed; nothing for a line that is not one.
std::optional<HistoryAnswer> readHistoryLine(std::string_view line);

// The time field as days since 1970-01-01, the time of day as the fraction; the day itself is
// the whole part.
double historyDays(std::string_view time);

// --- Where it is ---

// $PELLORA_HISTORY when set; else $XDG_STATE_HOME/pellora/history.tsv; else
// ~/.local/state/pellora/history.tsv. Empty or unset variables count as not set; empty when
// there is no home either.
std::string historyPath(const char* pelloraHistory, const char* xdgStateHome, const char* home);

}  // namespace pellora
