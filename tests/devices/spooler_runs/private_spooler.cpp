#include "devices/spooler_runs/private_spooler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace pellora::testing {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr auto kSettleLimit = std::chrono::seconds(30);
constexpr auto kLookEvery = std::chrono::milliseconds(10);
// cupsd runs its helpers as another user when it runs as root; they find their way in.
constexpr fs::perms kAnyoneRuns = fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec;

// Writes each job's bytes to the directory of its device URI: to a hidden name first, so that a
// file of the job's name is always whole. With no arguments it lists itself, as backends do.
constexpr const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Pellora test capture"'; exit 0; fi
dir=${DEVICE_URI#capture:}
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/.job-$1" && mv "$dir/.job-$1" "$dir/job-$1"
)";

// A job of several documents on a raw queue passes through the spooler's gziptoany filter, which
// hands on what is not compressed as it is; so does this one, which stands in for it where the
// spooler's filters are not installed, and for the filters of the test's own driver.
constexpr const char* kPassOn = R"(#!/bin/sh
exec cat ${6:+"$6"}
)";

// A driver of the test's own: its filters hand their documents on as they are, so that the job's
// bytes can be told apart as with a raw queue.
std::string ppdFor(Driver driver) {
  std::string filters;
  if (driver == Driver::Pages) {
    filters =
        "*cupsFilter: \"text/plain 0 pellora-pages\"\n"
        "*cupsFilter: \"image/png 0 pellora-pages\"\n";
  } else {
    filters = "*cupsFilter: \"application/octet-stream 0 -\"\n";
  }
  return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
         "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test printer\"\n"
         "*ShortNickName: \"Test printer\"\n*NickName: \"Test printer\"\n"
         "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
         "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
         "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n" +
         filters +
         "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Letter\n*PageSize Letter: \"\"\n"
         "*CloseUI: *PageSize\n*DefaultImageableArea: Letter\n"
         "*ImageableArea Letter: \"0 0 612 792\"\n*DefaultPaperDimension: Letter\n"
         "*PaperDimension Letter: \"612 792\"\n";
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path makeTempDir(const std::string& prefix) {
  std::string pattern = (fs::path(PELLORA_SPOOLER_TEST_ROOT) / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
  fs::permissions(pattern, kAnyoneRuns);
  return pattern;
}

std::string ourUserName() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr ? entry->pw_name : "root";
}

bool accepts(const std::string& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// The client side of the whole test process, set before libcups first reads it.
struct ClientSettings {
  ClientSettings() : dir(makeTempDir("client")) {
    fs::create_directories(dir / "home" / ".cups");
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("CUPS_SERVERROOT", dir.c_str(), 1);  // no client.conf or lpoptions of the machine
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    ::unsetenv("CUPS_USER");
  }
  ~ClientSettings() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  fs::path dir;
};

ClientSettings& clientSettings() {
  static ClientSettings settings;
  return settings;
}

std::string printersConf(const fs::path& root, const std::vector<QueueSetup>& queues) {
  std::string conf;
  for (const QueueSetup& queue : queues) {
    const std::string kind = queue.isDefault ? "DefaultPrinter" : "Printer";
    conf += "<" + kind + " " + queue.name + ">\n";
    conf += "DeviceURI capture:" + (root / "out" / queue.name).string() + "\n";
    conf += std::string("State ") + (queue.stopped ? "Stopped" : "Idle") + "\n";
    if (!queue.reason.empty()) conf += "Reason " + queue.reason + "\n";
    conf += std::string("Accepting ") + (queue.accepting ? "Yes" : "No") + "\n";
    if (queue.denyUs) conf += "DenyUser " + ourUserName() + "\n";
    conf += "</" + kind + ">\n";
  }
  return conf;
}

}  // namespace

PrivateSpooler::PrivateSpooler(const std::vector<QueueSetup>& queues,
                               std::chrono::seconds closeOpenJobsAfter) {
  clientSettings();
  root_ = makeTempDir("spool");
  socket_ = (root_ / "s").string();
  if (socket_.size() >= sizeof(sockaddr_un{}.sun_path)) {
    throw std::runtime_error("the build directory is too deep for a unix socket: " + socket_);
  }
  for (const char* dir : {"conf/ppd", "bin/backend", "bin/daemon", "bin/filter", "spool/tmp",
                          "cache", "state", "logs"}) {
    fs::create_directories(root_ / dir);
  }
  for (const QueueSetup& queue : queues) {
    fs::create_directories(root_ / "out" / queue.name);
    if (queue.driver != Driver::Raw) {
      writeFile(root_ / "conf/ppd" / (queue.name + ".ppd"), ppdFor(queue.driver));
    }
  }
  fs::create_symlink(PELLORA_CUPS_EXEC, root_ / "bin/daemon/cups-exec");
  writeFile(root_ / "bin/backend/capture", kBackend);
  // Only its owner may run it: cupsd then runs it as that user, who owns the output directory.
  fs::permissions(root_ / "bin/backend/capture", fs::perms::owner_all);
  for (const char* filter : {"gziptoany", "pellora-pages"}) {
    writeFile(root_ / "bin/filter" / filter, kPassOn);
    fs::permissions(root_ / "bin/filter" / filter, kAnyoneRuns);
  }

  const std::string r = root_.string();
  writeFile(root_ / "conf/cups-files.conf",
            "ServerRoot " + r + "/conf\nServerBin " + r +
                "/bin\nDataDir " PELLORA_CUPS_DATA_DIR "\nRequestRoot " + r + "/spool\nTempDir " +
                r + "/spool/tmp\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nAccessLog " +
                r + "/logs/access_log\nErrorLog " + r + "/logs/error_log\nPageLog " + r +
                "/logs/page_log\nPrintcap " + r + "/state/printcap\nFileDevice No\n");
  // The socket is the only place it listens; no browsing, no web pages, everyone may print.
  const std::string openJobs =
      closeOpenJobsAfter.count() > 0
          ? "MultipleOperationTimeout " + std::to_string(closeOpenJobsAfter.count()) + "\n"
          : "";
  writeFile(root_ / "conf/cupsd.conf",
            "Listen " + socket_ + "\n" + openJobs +
                "Browsing No\nWebInterface No\nLogLevel info\nDefaultPolicy open\n"
                "<Policy open>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n");
  writeFile(root_ / "conf/printers.conf", printersConf(root_, queues));

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test, even one that crashes
    const int log = ::open((r + "/logs/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::execl(PELLORA_CUPSD, "cupsd", "-f", "-c", (r + "/conf/cupsd.conf").c_str(), "-s",
            (r + "/conf/cups-files.conf").c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  const auto limit = SteadyClock::now() + kStartLimit;
  while (!accepts(socket_)) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_ || SteadyClock::now() > limit) {
      pid_ = -1;
      throw std::runtime_error("cupsd did not start: " + readFile(root_ / "logs/stdout") +
                               readFile(root_ / "logs/error_log"));
    }
    std::this_thread::sleep_for(kLookEvery);
  }
}

void PrivateSpooler::pause() const {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void PrivateSpooler::resume() const {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

PrivateSpooler::~PrivateSpooler() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);  // a paused one ends too
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

namespace {

// The jobs of `queue` as the spooler at `socket` lists them, by id, until `settled` holds for
// them or `limit` passes.
template <typename Settled>
std::vector<JobSeen> jobsOf(const std::string& socket, const std::string& queue, Settled settled,
                            SteadyClock::time_point limit) {
  http_t* http =
      httpConnect2(socket.c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  if (http == nullptr) throw std::runtime_error("cannot reach the test's cupsd");
  std::vector<JobSeen> seen;
  for (;;) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    seen.clear();
    for (int i = 0; i < count; ++i) {
      seen.push_back({jobs[i].id, static_cast<int>(jobs[i].state), jobs[i].title});
    }
    cupsFreeJobs(count, jobs);
    if (settled(seen) || SteadyClock::now() > limit) break;
    std::this_thread::sleep_for(kLookEvery);
  }
  httpClose(http);
  std::sort(seen.begin(), seen.end(),
            [](const JobSeen& a, const JobSeen& b) { return a.id < b.id; });
  return seen;
}

}  // namespace

std::vector<JobSeen> PrivateSpooler::settledJobs(const std::string& queue) const {
  return jobsOf(
      socket_, queue,
      [](const std::vector<JobSeen>& seen) {
        return std::all_of(seen.begin(), seen.end(),
                           [](const JobSeen& job) { return job.state >= IPP_JSTATE_CANCELED; });
      },
      SteadyClock::now() + kSettleLimit);
}

std::vector<JobSeen> PrivateSpooler::jobsNow(const std::string& queue) const {
  return jobsOf(
      socket_, queue, [](const std::vector<JobSeen>&) { return true; }, SteadyClock::now());
}

std::string PrivateSpooler::printedBytes(const std::string& queue, int id) const {
  return readFile(root_ / "out" / queue / ("job-" + std::to_string(id)));
}

UsingSpooler::UsingSpooler(const std::string& socket) {
  clientSettings();
  ::setenv("CUPS_SERVER", socket.c_str(), 1);
  cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
}

UsingSpooler::~UsingSpooler() {
  ::unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

void UsingSpooler::setUsersDefault(const std::string& queue) {
  const fs::path lpoptions = clientSettings().dir / "home" / ".cups" / "lpoptions";
  if (queue.empty()) {
    fs::remove(lpoptions);
  } else {
    writeFile(lpoptions, "Default " + queue + "\n");
  }
}

}  // namespace pellora::testing
