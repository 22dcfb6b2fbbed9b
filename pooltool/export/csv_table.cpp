#include "pooltool/export/csv_table.h"

namespace pellora::pooltool {

namespace {

constexpr std::string_view kRowEnd = "\r\n";

void appendRow(std::string& table, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) table += ',';
    table += csvField(fields[i]);
  }
  table += kRowEnd;
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string csvTable(const std::vector<ExportQuestion>& questions) {
  std::string table;
  appendRow(table, {"id", "subelement", "group", "question", "A", "B", "C", "D", "key", "figure"});
  for (const ExportQuestion& q : questions) {
    std::string figures;
    for (const std::string& figure : q.figures) figures += (figures.empty() ? "" : " ") + figure;
    appendRow(table, {q.id, q.subelement, q.group, q.question, q.answers[0], q.answers[1],
                      q.answers[2], q.answers[3], q.key, figures});
  }
  return table;
}

}  // namespace pellora::pooltool
