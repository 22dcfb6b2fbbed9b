#pragma once
// The answer history: one line per answer given in any run, appended by the program at the
// moment of the answer and read by the study commands. It belongs to the user, not to a pool
// directory (pool/history_place.h says where it is). A line is seven fields, each followed by one
// tab but the last, which a line feed ends:
//   the local time «2026-12-22T14:22:05»; the question id; the answer as the check compared it
//   (upper-cased, the blanks around it trimmed), a tab in it written as a blank; the key; the
//   question's fingerprint, 8 lower-case hex digits; the run kind, "exam" or "all"; the
//   fingerprint of the question's content, without its id, in the same form.
// Lines of the first six fields alone were written before the content had a fingerprint of its
// own, and are read as they were.
// A line counts for a question while the pool's record has the same fingerprint, or for the
// record whose content has the same fingerprint, under whatever id (a question moved).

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
  std::optional<std::uint32_t> content = std::nullopt;  // none in a line of six fields
};

// FNV-1a, 32 bits, over the question line and the four answer lines as the pool file holds
// them, each without its line end and followed by one line feed.
std::uint32_t questionFingerprint(std::string_view questionLine,
                                  std::span<const std::string> answers);
// The same over the question line without its id (its first five characters), so that a
// question keeps it under another id.
std::uint32_t contentFingerprint(std::string_view questionLine,
                                 std::span<const std::string> answers);

// The time field of a local date and time.
std::string historyTime(int year, int month, int day, int hour, int minute, int second);

// --- Writing ---

// The line of an answer, its line feed included; six fields when it has no content fingerprint.
std::string historyLine(const HistoryAnswer& answer);

// --- Reading ---

// The answer of a line without its line feed; nothing for a line that is not one.
std::optional<HistoryAnswer> readHistoryLine(std::string_view line);

// The time field as days since 1970-01-01, the time of day as the fraction; the day itself is
// the whole part.
double historyDays(std::string_view time);

}  // namespace pellora
