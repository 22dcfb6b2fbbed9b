// pellora-pool: brings an official question pool release into Pellora's pool format, and checks
// pool files against the layout that the practice runs and the exam pick rely on; and, from the
// practice log, shows progress, prints the misses for review and writes drill pools.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pool/grade.h"
#include "pooltool/check.h"
#include "pooltool/exit_status.h"
#include "pooltool/file_output.h"
#include "pooltool/import.h"
#include "pooltool/plural.h"
#include "pooltool/release_input.h"
#include "pooltool/study_commands.h"

namespace {

using pellora::pooltool::kDone;
using pellora::pooltool::kFindings;
using pellora::pooltool::kTrouble;
using pellora::pooltool::plural;

constexpr std::string_view kUsage =
    "usage: pellora-pool import [--figures DIR] RELEASE.pdf|RELEASE.txt OUT\n"
    "       pellora-pool check POOL\n"
    "       pellora-pool progress [--log FILE] [DIR]\n"
    "       pellora-pool review [--runs N] [--log FILE] [DIR]\n"
    "       pellora-pool drill [--runs N] [--min K] [--log FILE] POOL OUTDIR\n"
    "       pellora-pool drill --groups LIST POOL OUTDIR\n"
    "       pellora-pool drill --skip N POOL OUTDIR\n"
    "\n"
    "import    turns an official question pool release, as published in PDF or as text, into\n"
    "          a pool file; --figures DIR writes the figures of a PDF release into DIR as PNG\n"
    "check     checks a pool file against the layout rules and prints one line per problem\n"
    "progress  shows how the runs in the log went, and the chance to pass the next exam\n"
    "review    prints the questions missed in the last runs with their correct answers\n"
    "drill     writes a pool of chosen questions (by default those missed) to OUTDIR\n";

std::optional<std::string> readFile(const std::string& name) {
  // A directory opens as a stream that reads as empty.
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) {
    errno = EISDIR;
    return std::nullopt;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

void printProblems(std::ostream& out, const std::string& file,
                   const std::vector<pellora::pooltool::Problem>& problems,
                   std::string_view label = "") {
  for (const auto& problem : problems) {
    out << file << ':' << problem.line << ": " << label << problem.what << '\n';
  }
}

int runImport(const std::string& official, const std::string& out,
              const std::optional<std::string>& figures) {
  std::optional<std::string> bytes = readFile(official);
  if (!bytes) {
    std::cerr << "pellora-pool: cannot read " << official << ": " << std::strerror(errno) << '\n';
    return kTrouble;
  }
  const pellora::pooltool::ReleaseInput release = pellora::pooltool::readRelease(std::move(*bytes));
  if (!release.error.empty()) {
    std::cerr << "pellora-pool: cannot read " << official << ": " << release.error << '\n';
    if (!pellora::pooltool::pdfInputBuiltIn()) {
      std::cerr << "pellora-pool: convert it to text and import that instead:\n"
                << "  pdftotext -layout " << official << " RELEASE.txt\n";
    }
    return kTrouble;
  }
  const pellora::pooltool::ImportResult result = pellora::pooltool::importOfficial(release.text);
  printProblems(std::cerr, official, result.warnings, "warning: ");
  if (!result.converted()) {
    printProblems(std::cerr, official, result.errors);
    std::cerr << "pellora-pool: "
              << plural(static_cast<int>(result.errors.size()), "error", "errors")
              << "; nothing written to " << out << '\n';
    return kFindings;
  }
  std::string why;
  if (!pellora::pooltool::replaceFile(out, result.pool, why)) {
    std::cerr << "pellora-pool: cannot write " << out << ": " << why << '\n';
    return kTrouble;
  }
  const auto& report = result.report;
  if (report.encoding == pellora::pooltool::SourceEncoding::Windows1252) {
    std::cout << "Read " << official << " as Windows-1252 text (it is not UTF-8).\n";
  }
  std::cout << "Wrote " << out << ": " << plural(report.groups, "group", "groups") << ", "
            << plural(report.questions, "question", "questions") << " (the pool starts at line "
            << report.firstPoolLine << " of " << official << "); an exam has "
            << plural(report.groups, "question", "questions") << ".\n";
  std::cout << "Withdrawn questions left out: " << report.withdrawn << ".\n";
  if (!report.emptyGroups.empty()) {
    std::cout << "Groups left out, every question withdrawn:";
    for (const auto& id : report.emptyGroups) std::cout << ' ' << id;
    std::cout << ".\n";
  }
  std::vector<pellora::pooltool::FigureFile> files;
  if (figures) files = pellora::pooltool::writeFigures(release, report.figureNames, *figures);
  std::cout << pellora::pooltool::figureReport(report, files);
  return kDone;
}

int runCheck(const std::string& pool) {
  const std::optional<std::string> bytes = readFile(pool);
  if (!bytes) {
    std::cerr << "pellora-pool: cannot read " << pool << ": " << std::strerror(errno) << '\n';
    return kTrouble;
  }
  const pellora::pooltool::CheckResult result = pellora::pooltool::checkPool(*bytes);
  printProblems(std::cout, pool, result.problems);
  std::cout << pool << ": " << plural(result.groups, "group", "groups") << ", "
            << plural(result.questions, "question", "questions") << "; an exam has "
            << plural(result.examLength, "question", "questions");
  if (result.examLength > 0) {
    std::cout << " and passes with at most "
              << plural(pellora::mostMissesToPass(result.examLength), "miss", "misses");
  }
  std::cout << ".\n";
  if (result.clean()) {
    std::cout << pool << ": clean.\n";
    return kDone;
  }
  std::cout << pool << ": "
            << plural(static_cast<int>(result.problems.size()), "problem", "problems") << ".\n";
  return kFindings;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return kDone;
  }
  if (command == "--version") {
    std::cout << "pellora-pool " << PELLORA_VERSION << '\n';
    return kDone;
  }
  if (command == "import") {
    std::vector<std::string> files;
    std::optional<std::string> figures;
    for (int i = 2; i < argc; ++i) {
      if (std::string_view(argv[i]) == "--figures" && i + 1 < argc && !figures) {
        figures = argv[++i];
      } else {
        files.emplace_back(argv[i]);
      }
    }
    if (files.size() == 2) return runImport(files[0], files[1], figures);
  }
  if (command == "check" && argc == 3) return runCheck(argv[2]);
  const std::vector<std::string> rest(argv + std::min(argc, 2), argv + argc);
  const auto style = pellora::pooltool::standardOutputStyle();
  if (command == "progress")
    return pellora::pooltool::runProgress(rest, std::cout, std::cerr, style);
  if (command == "review") return pellora::pooltool::runReview(rest, std::cout, std::cerr, style);
  if (command == "drill") return pellora::pooltool::runDrill(rest, std::cout, std::cerr);
  std::cerr << kUsage;
  return kTrouble;
}
