#pragma once
// A print spooler of the test's own: cupsd with its configuration, spool, logs and backend in a
// directory under the build directory, listening only on a unix socket there, which the program
// reaches through CUPS_SERVER. Never the machine's own spooler, never a network port.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace pellora::testing {

// What stands between a queue and its printer.
enum class Driver {
  Raw,        // nothing: every document goes to the printer as it is
  Pages,      // filters that turn text and PNG images into pages (here: pass them on)
  OctetOnly,  // a printer of its own language: only raw bytes (application/octet-stream)
};

struct QueueSetup {
  std::string name = {};
  bool stopped = false;
  bool accepting = true;
  std::string reason = {};  // a printer-state-reasons keyword such as media-empty-error
  bool denyUs = false;      // the spooler refuses our jobs (a policy of the queue)
  bool isDefault = false;   // the server's default destination
  Driver driver = Driver::Raw;
};

struct JobSeen {
  int id = 0;
  int state = 0;  // the IPP job state: 7 canceled, 8 aborted, 9 completed
  std::string title;
};

class PrivateSpooler {
 public:
  // Starts cupsd with raw queues whose backend writes each job's bytes to a file. A job left open
  // is closed by the scheduler after `closeOpenJobsAfter` (its own 900 s when zero).
  explicit PrivateSpooler(const std::vector<QueueSetup>& queues,
                          std::chrono::seconds closeOpenJobsAfter = {});
  ~PrivateSpooler();  // stops cupsd and removes its directory
  PrivateSpooler(const PrivateSpooler&) = delete;
  PrivateSpooler& operator=(const PrivateSpooler&) = delete;

  const std::string& socket() const { return socket_; }
  // Stops cupsd where it is, as a spooler that no longer answers, and lets it go on.
  void pause() const;
  void resume() const;
  // The jobs of `queue` in the order they came, once none of them is left to print.
  std::vector<JobSeen> settledJobs(const std::string& queue) const;
  // The same, as they are now.
  std::vector<JobSeen> jobsNow(const std::string& queue) const;
  // The bytes the backend received for job `id` of `queue`, its documents one after the other;
  // "" when it printed nothing.
  std::string printedBytes(const std::string& queue, int id) const;

 private:
  std::filesystem::path root_;
  std::string socket_;
  pid_t pid_ = -1;
};

// For the scope: the program's spooler is the one at `socket` (CUPS_SERVER). The user's own
// client settings and lpoptions are kept out for the whole process: HOME and CUPS_SERVERROOT
// point at a directory of the test's, and LPDEST and PRINTER are unset.
class UsingSpooler {
 public:
  explicit UsingSpooler(const std::string& socket);
  ~UsingSpooler();
  UsingSpooler(const UsingSpooler&) = delete;
  UsingSpooler& operator=(const UsingSpooler&) = delete;
  // The user's own default destination, as lpoptions holds it; "" for none.
  static void setUsersDefault(const std::string& queue);
};

}  // namespace pellora::testing
