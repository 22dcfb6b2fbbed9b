#include "pooltool/pager.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace pellora::pooltool {

namespace {

constexpr const char* kDefaultPager = "less -R";
constexpr int kNotFound = 127;
constexpr int kNotRun = 126;

// While the pager has the terminal, Ctrl-C and Ctrl-\ are the pager's; a pager that quits
// before it has read everything closes the pipe, which is no failure of ours.
class PagerSignals {
 public:
  PagerSignals()
      : pipe_(std::signal(SIGPIPE, SIG_IGN)),
        interrupt_(std::signal(SIGINT, SIG_IGN)),
        quit_(std::signal(SIGQUIT, SIG_IGN)) {}
  ~PagerSignals() {
    std::signal(SIGPIPE, pipe_);
    std::signal(SIGINT, interrupt_);
    std::signal(SIGQUIT, quit_);
  }
  PagerSignals(const PagerSignals&) = delete;
  PagerSignals& operator=(const PagerSignals&) = delete;

 private:
  void (*pipe_)(int);
  void (*interrupt_)(int);
  void (*quit_)(int);
};

}  // namespace

void writePaged(std::ostream& out, const std::string& text, const OutputStyle& style) {
  const char* chosen = std::getenv("PAGER");
  const std::string pager = chosen ? chosen : kDefaultPager;
  const auto lines = std::count(text.begin(), text.end(), '\n');
  if (style.rows <= 0 || lines <= style.rows || pager.empty()) {
    out << text;
    return;
  }
  out.flush();
  const PagerSignals signals;
  FILE* pipe = ::popen(pager.c_str(), "w");
  if (!pipe) {
    out << text;
    return;
  }
  std::fwrite(text.data(), 1, text.size(), pipe);
  // The shell says it could not find or run the pager (a PAGER of a program not installed) by
  // these statuses, after its own message: the report is then written as it stands.
  const int status = ::pclose(pipe);
  if (status != -1 && WIFEXITED(status) &&
      (WEXITSTATUS(status) == kNotFound || WEXITSTATUS(status) == kNotRun)) {
    out << text;
  }
}

}  // namespace pellora::pooltool
