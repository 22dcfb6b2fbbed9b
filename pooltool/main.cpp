// pellora-pool: brings an official question pool release into Pellora's pool format, and checks
// pool files against the layout that the practice runs and the exam pick rely on.

#include <fcntl.h>
#include <unistd.h>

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

#include "pool/grade.h"
#include "pooltool/check.h"
#include "pooltool/import.h"
#include "pooltool/release_input.h"

namespace {

constexpr int kDone = 0;
constexpr int kFindings = 1;  // not converted, or not clean
constexpr int kTrouble = 2;   // bad command line, or a file that cannot be read or written

constexpr std::string_view kUsage =
    "usage: pellora-pool import [--figures DIR] RELEASE.pdf|RELEASE.txt OUT\n"
    "       pellora-pool check POOL\n"
    "\n"
    "import  turns an official question pool release, as published in PDF or as text, into a\n"
    "        pool file; --figures DIR writes the figures of a PDF release into DIR as PNG\n"
    "check   checks a pool file against the layout rules and prints one line per problem\n";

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

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes beside the target and renames, so that OUT is either the old file or the whole new one.
bool replaceFile(const std::string& name, std::string_view bytes, std::string& why) {
  const std::string temporary = name + ".pellora-pool-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) why = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (ok && std::rename(temporary.c_str(), name.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

void printProblems(std::ostream& out, const std::string& file,
                   const std::vector<pellora::pooltool::Problem>& problems,
                   std::string_view label = "") {
  for (const auto& problem : problems) {
    out << file << ':' << problem.line << ": " << label << problem.what << '\n';
  }
}

std::string plural(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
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
  if (!replaceFile(out, result.pool, why)) {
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
  std::cerr << kUsage;
  return kTrouble;
}
