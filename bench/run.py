#!/usr/bin/env python3
"""Measures the program against its limits and prints each figure beside its reference.

Every reference is measured in the same run, next to the figure, on the same machine:

1. Pool scan: a printed exam to a file over generated pools of 1,000 to 1,000,000 questions,
   against its floor: the same 512-byte reads of the pool, then 512-byte writes of as many bytes
   as the exam file (and beside it the reads alone); at most 1.2 times the floor from 100,000
   questions on, 1.3 at 10,000.
2. Memory: the peak resident memory of those runs, and what the answer key takes per group.
3. Terminal output: a practice exam of 35 questions under a pseudo-terminal; the bytes sent per
   question screen and per typed key, against the least that shows the same screens.
4. Start-up: from exec to the main menu waiting for a key, against `true` started the same way;
   and a study command of the pool tool (`progress` with no answers yet) against
   `pellora --version`, both piped.
5. Progress: `pellora-pool progress` over five years of daily answers (200,000 lines of the
   answer history), fit and backtest included, against awk counting the right answers per
   question of the same file.
6. Building: the processor time of the README's run command, which builds the two programs, and
   of the full build with the tests, each from nothing.

Usage: python3 bench/run.py --build build-bench
"""

import argparse
import os
import pty
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing generated inside the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pool  # noqa: E402
import simulated_students  # noqa: E402
import vt  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MIB = 1024 * 1024
QUIET = 0.05  # seconds without output that end a screen update


# --- building -------------------------------------------------------------------------------


def build(build_dir):
    flags = []
    version = subprocess.run([os.environ.get("CXX", "c++"), "--version"], capture_output=True,
                             text=True).stdout
    if "Free Software Foundation" in version:
        # GCC 12 at -O3 reports a false overlap inside std::string (a known fault of that
        # compiler); it is not an error in the program.
        flags.append("-DCMAKE_CXX_FLAGS=-Wno-error=restrict")
    subprocess.run(["cmake", "-S", SOURCE, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DPELLORA_BENCH=ON"] + flags, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(os.cpu_count() or 2), "--target",
                    "pellora", "pellora-pool", "pellora-read-loop", "pellora-launch"], check=True,
                   stdout=subprocess.DEVNULL)
    return (os.path.join(build_dir, "pellora"),
            os.path.join(build_dir, "bench", "pellora-read-loop"),
            os.path.join(build_dir, "bench", "pellora-launch"),
            os.path.join(build_dir, "pellora-pool"))


# --- running ---------------------------------------------------------------------------------


def timed_run(launch, argv, cwd, keys):
    """Runs argv with `keys` as standard input, standard output to /dev/null and no controlling
    terminal. Gives the wall time in seconds and the peak resident memory in bytes."""
    with tempfile.NamedTemporaryFile() as stdin:
        stdin.write(keys)
        stdin.flush()
        report = subprocess.run([launch, "--setsid", "--stdin", stdin.name, "--"] + argv,
                                cwd=cwd, check=True, capture_output=True, text=True).stdout
    nanoseconds, peak_kib, status = (int(field) for field in report.split())
    if status != 0:
        raise RuntimeError("%s ended with status %d" % (argv[0], status))
    return nanoseconds / 1e9, peak_kib * 1024


def exam_files(directory):
    return [name for name in os.listdir(directory) if name.upper().startswith("PQ")]


def printed_exam(launch, pellora, directory):
    """One printed exam to a file; the file is checked and removed. Gives the wall time, the peak
    memory and the size of the exam file."""
    elapsed, peak = timed_run(launch, [pellora], directory, b"3\n3\n")
    files = exam_files(directory)
    if len(files) != 1:
        raise RuntimeError("expected one exam file in %s, found %s" % (directory, files))
    path = os.path.join(directory, files[0])
    size = os.path.getsize(path)
    with open(path, "rb") as exam:
        exam.seek(max(0, os.path.getsize(path) - 64))
        tail = exam.read()
    os.remove(path)
    # The file ends with the last line of the answer key.
    if b" - " not in tail:
        raise RuntimeError("the exam file ends without its answer key")
    return elapsed, peak, size


def pty_spawn(argv, cwd):
    """Starts argv on a new pseudo-terminal (its controlling terminal, 80 x 25)."""
    pid, fd = pty.fork()
    if pid == 0:
        try:
            import fcntl
            import struct
            import termios
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", vt.ROWS, vt.COLUMNS, 0, 0))
            os.chdir(cwd)
            os.execv(argv[0], argv)
        finally:
            os._exit(127)
    return pid, fd


# The device attributes a terminal without pictures answers with (a VT220 with colour), at once,
# as a terminal emulator answers; the program asks at its start.
DEVICE_ATTRIBUTES_QUERY = b"\x1b[c"
DEVICE_ATTRIBUTES = b"\x1b[?62;22c"


def read_until(fd, done, timeout=10.0, quiet=None):
    """Reads from the terminal until done(data), or until it stays quiet for `quiet` seconds
    after some bytes, or the end; gives (data, ended). Answers the device attributes query."""
    data = b""
    deadline = time.monotonic() + timeout
    while not done(data):
        left = deadline - time.monotonic()
        if left <= 0:
            raise RuntimeError("no answer from the program; last bytes %r" % data[-80:])
        wait = min(left, quiet) if quiet and data else left
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            if quiet and data:
                return data, False
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            return data, True
        data += chunk
        if DEVICE_ATTRIBUTES_QUERY in chunk:
            os.write(fd, DEVICE_ATTRIBUTES)
    return data, False


def finish(pid, fd):
    read_until(fd, lambda data: False)
    os.close(fd)
    os.waitpid(pid, 0)


# --- the figures -----------------------------------------------------------------------------


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, measured, reference, ratio, target, ok):
        self.rows.append((figure, measured, reference, ratio, target, "yes" if ok else "NO"))

    def show(self):
        header = ("figure", "measured", "reference", "ratio", "target", "ok")
        widths = [max(len(str(row[i])) for row in self.rows + [header]) for i in range(6)]
        line = lambda row: " | ".join(str(v).ljust(w) for v, w in zip(row, widths)).rstrip()
        print(line(header))
        print("-+-".join("-" * w for w in widths))
        for row in self.rows:
            print(line(row))


def ms(seconds):
    return "%.1f ms" % (seconds * 1000)


def us(seconds):
    return "%.0f us" % (seconds * 1e6)


GROUP_SIZE = 10  # make_pool's groups: a pool of n questions has n / 10 groups
# The printed exam against its read-and-write floor: at 10,000 questions, and from 100,000 on.
SCAN_TARGETS = ((10000, 1.3), (100000, 1.2))
KEY_TARGET = 4.0  # bytes of the answer key per group
STUDY_START_TARGET = 2.0  # a study command of the pool tool against `pellora --version`


def scan_target(questions):
    """The target of the largest pool size of SCAN_TARGETS that the pool reaches; None below."""
    reached = [target for size, target in SCAN_TARGETS if questions >= size]
    return reached[-1] if reached else None


def groups_of(questions):
    return -(-questions // GROUP_SIZE)


def pool_scan(table, programs, work, sizes, repeats):
    """The printed exam against the floor of the same system calls: the 512-byte reads of the
    pool, then 512-byte writes of as many bytes as the exam file the run before it made. Runs of
    the exam, the floor and the read-only loop take turns; each figure is a median, the ratio the
    median of the ratios of the pairs."""
    pellora, read_loop, launch, _ = programs
    results = []
    for questions in sizes:
        directory = os.path.join(work, "pool-%d" % questions)
        os.makedirs(directory, exist_ok=True)
        pool = os.path.join(directory, "tech.txt")
        make_pool.write_pool(pool, questions, GROUP_SIZE)
        written = os.path.join(directory, "floor.out")
        # Once each to warm the page cache and the binaries.
        timed_run(launch, [read_loop, pool], directory, b"")
        exam_bytes = printed_exam(launch, pellora, directory)[2]
        exams, floors, loops, ratios, exam_peaks, loop_peaks = [], [], [], [], [], []
        for _ in range(repeats):
            elapsed, peak, exam_bytes = printed_exam(launch, pellora, directory)
            exams.append(elapsed)
            exam_peaks.append(peak)
            floor = timed_run(launch, [read_loop, pool, written, str(exam_bytes)], directory,
                              b"")[0]
            os.remove(written)
            floors.append(floor)
            ratios.append(elapsed / floor)
            elapsed, peak = timed_run(launch, [read_loop, pool], directory, b"")
            loops.append(elapsed)
            loop_peaks.append(peak)
        median = statistics.median
        results.append((questions, os.path.getsize(pool), median(exams), median(floors),
                        median(loops), median(ratios), max(exam_peaks), max(loop_peaks),
                        min(exam_peaks)))
        os.remove(pool)
        print("  pool of %d questions: exam %s, floor %s, reads only %s, ratio %.2f, peak %.2f MiB"
              % (questions, ms(median(exams)), ms(median(floors)), ms(median(loops)),
                 median(ratios), max(exam_peaks) / MIB), file=sys.stderr)

    for questions, size, exam, floor, loop, ratio, _, _, _ in results:
        target = scan_target(questions)
        table.add("1 printed exam, %d questions (%.0f MB)" % (questions, size / 1e6), ms(exam),
                  "%s reads+writes (reads %s)" % (ms(floor), ms(loop)), "%.2f" % ratio,
                  "<= %.1f" % target if target else "-", ratio <= target if target else True)
    per_question = [(q, exam / q) for q, _, exam, _, _, _, _, _, _ in results]
    for questions, each in per_question:
        table.add("1 time per question, %d" % questions, "%.3f us" % (each * 1e6), "-", "-", "-",
                  True)
    if len(per_question) >= 2:
        (q1, t1), (q2, t2) = per_question[-2], per_question[-1]
        table.add("1 linear: per question %d vs %d" % (q2, q1), "%.3f us" % (t2 * 1e6),
                  "%.3f us" % (t1 * 1e6), "%.2f" % (t2 / t1), "<= 1.25", t2 <= 1.25 * t1)

    # Nothing but the answer key grows with the pool: past it, the peak stays flat.
    smallest_questions, smallest = results[0][0], results[0][6]
    for questions, _, _, _, _, _, peak, loop_peak, _ in results:
        key_room = KEY_TARGET * (groups_of(questions) - groups_of(smallest_questions))
        table.add("2 peak memory, %d questions" % questions, "%.2f MiB" % (peak / MIB),
                  "%.2f MiB loop" % (loop_peak / MIB), "%.2f" % (peak / smallest),
                  "< 4 MiB, flat but the key",
                  peak < 4 * MIB and peak <= smallest + 256 * 1024 + key_room)
    # The key of the pool nearest 100,000 groups: what its peak holds more than the peak of the
    # pool before it, each the least of its runs (a run never needs less than its own peak).
    # Memory is counted in pages, and the peak of a small pool is the start's, so only pools of
    # many groups say anything of it.
    place = min(range(1, len(results)), key=lambda i: abs(groups_of(results[i][0]) - 100000),
                default=None)
    if place is not None and groups_of(results[place][0]) >= 10000:
        questions, peak = results[place][0], results[place][8]
        below, below_peak = results[place - 1][0], results[place - 1][8]
        each = (peak - below_peak) / (groups_of(questions) - groups_of(below))
        table.add("2 answer key per group, %d groups" % groups_of(questions), "%.2f B" % each,
                  "peak over %d groups" % groups_of(below), "-", "<= %.0f B" % KEY_TARGET,
                  each <= KEY_TARGET)


def practice_exam_output(table, pellora, work):
    """A practice exam of 35 questions under a pseudo-terminal, one key at a time."""
    directory = os.path.join(work, "pool-35-groups")
    os.makedirs(directory, exist_ok=True)
    make_pool.write_pool(os.path.join(directory, "tech.txt"), 350)

    pid, fd = pty_spawn([pellora], directory)
    terminal = vt.Terminal()
    frames = []  # (kind, bytes sent, least bytes)

    def frame(kind, key):
        if key:
            os.write(fd, key)
        before = terminal.snapshot()
        attr, clears = terminal.attr, terminal.clears
        # The program sends what changed in one write at each key wait, then waits.
        data, ended = read_until(fd, lambda d: False, quiet=QUIET)
        terminal.feed(data)
        cleared = terminal.clears != clears
        least = vt.least_bytes(before, terminal.snapshot(), cleared, terminal.clear_attr, attr)
        frames.append((kind, len(data), least))
        return ended

    frame("main menu", b"")
    if "Enter your option" not in terminal.text():
        raise RuntimeError("no main menu on the screen:\n" + terminal.text())
    frame("typed key", b"2")
    frame("question screen", b"\r")
    asked = 0
    while "Testing Summary" not in terminal.text():
        asked += 1
        frame("typed key", b"A")
        if frame("answer", b"\r"):
            break
        if "The correct answer is" in terminal.text():
            frame("question screen", b"\r")
        else:
            kind, sent, least = frames.pop()
            frames.append(("question screen", sent, least))
    frames[-1] = ("summary",) + frames[-1][1:]
    os.write(fd, b"\r")
    finish(pid, fd)
    os.remove(os.path.join(directory, "tech.txt"))
    for name in os.listdir(directory):
        os.remove(os.path.join(directory, name))

    def totals(kind):
        chosen = [(sent, least) for k, sent, least in frames if k == kind]
        return len(chosen), sum(s for s, _ in chosen), sum(l for _, l in chosen)

    screens, sent, least = totals("question screen")
    table.add("3 bytes per question screen (%d)" % screens, "%.0f B" % (sent / screens),
              "%.0f B least" % (least / screens), "%.2f" % (sent / least), "<= 1.02",
              sent <= 1.02 * least)
    all_sent = sum(s for k, s, _ in frames if k not in ("main menu", "summary"))
    all_least = sum(l for k, _, l in frames if k not in ("main menu", "summary"))
    table.add("3 bytes per question, all frames (%d)" % asked, "%.0f B" % (all_sent / asked),
              "%.0f B least" % (all_least / asked), "%.2f" % (all_sent / all_least), "<= 1.25",
              all_sent <= 1.25 * all_least)
    keys, sent, least = totals("typed key")
    table.add("3 bytes per typed key (%d)" % keys, "%.1f B" % (sent / keys),
              "%.1f B least" % (least / keys), "%.2f" % (sent / least), "<= 1.25, no redraw",
              sent <= 1.25 * least and sent / keys < 64)
    for kind in ("main menu", "summary"):
        count, sent, least = totals(kind)
        table.add("3 bytes of the %s" % kind, "%d B" % sent, "%d B least" % least,
                  "%.2f" % (sent / least), "-", True)


def start_up(table, programs, work, repeats):
    """From the spawn to the main menu waiting for a key (the cursor shown), under a new
    pseudo-terminal, against `true` spawned the same way until it ends; and the same piped. Both
    sides start from the small launcher, so that neither carries this driver's own fork."""
    pellora, _, launch, pool_tool = programs
    directory = os.path.join(work, "start")
    os.makedirs(directory, exist_ok=True)
    true = shutil.which("true")

    def on_pty(argv, until=None, then=None):
        command = [launch, "--pty"]
        if until:
            command += ["--until", until, "--then", then]
        report = subprocess.run(command + ["--"] + argv, cwd=directory, check=True,
                                capture_output=True, text=True).stdout
        nanoseconds, _, status = (int(field) for field in report.split())
        if status != 0:
            raise RuntimeError("%s ended with status %d" % (argv[0], status))
        return nanoseconds / 1e9

    def to_menu():
        return on_pty([pellora], "\x1b[?25h", "0\r")

    def true_on_pty():
        return on_pty([true])

    to_menu(), true_on_pty()
    menu, plain = [], []
    piped, piped_plain = [], []
    for _ in range(repeats):
        menu.append(to_menu())
        plain.append(true_on_pty())
        piped.append(timed_run(launch, [pellora], directory, b"0\n")[0])
        piped_plain.append(timed_run(launch, [true], directory, b"")[0])
    for label, measured, reference, target in (
            ("under a pty, to the menu", menu, plain, 0.0005),
            ("piped \"0\", end to end", piped, piped_plain, 0.002)):
        m, r = statistics.median(measured), statistics.median(reference)
        table.add("4 start-up, %s" % label, us(m), us(r) + " true", "+" + us(m - r),
                  "<= +%s" % us(target), m - r <= target)
    # A study command loads no PDF or picture library: in a directory without a log it says so
    # and ends, as quickly as the program gives its version.
    study, version = [], []
    for _ in range(repeats):
        study.append(timed_run(launch, [pool_tool, "progress"], directory, b"")[0])
        version.append(timed_run(launch, [pellora, "--version"], directory, b"")[0])
    m, r = statistics.median(study), statistics.median(version)
    table.add("4 start-up, pellora-pool progress", us(m), us(r) + " pellora --version",
              "%.2f" % (m / r), "<= %.1f" % STUDY_START_TARGET, m <= STUDY_START_TARGET * r)


PROGRESS_ANSWERS = 200000
PROGRESS_TARGET = 3.0  # progress against awk over the same history


def progress_run(table, programs, work, repeats):
    """`pellora-pool progress` (text and --json) over a long answer history, against awk reading
    the same file and counting the right answers per question; medians of runs taken in turns."""
    _, _, launch, tool = programs
    directory = os.path.join(work, "progress")
    os.makedirs(directory, exist_ok=True)
    rng = simulated_students.random.Random(26)
    pool = simulated_students.Pool("Technician", rng)
    with open(os.path.join(directory, pool.file), "w", encoding="latin-1", newline="") as f:
        f.write(pool.text)
    history = os.path.join(directory, "history.tsv")
    with open(history, "w") as f:
        f.writelines(simulated_students.five_years(pool, rng, PROGRESS_ANSWERS))
    awk = [shutil.which("awk"), "-F", "\t", "$3 == $4 { right[$2]++ } "
           "END { for (id in right) print id, right[id] }", history]
    saved = os.environ["PELLORA_HISTORY"]
    os.environ["PELLORA_HISTORY"] = history
    try:
        text, json_, counted = [], [], []
        for _ in range(repeats):
            text.append(timed_run(launch, [tool, "progress", "--color=never", "."], directory,
                                  b"")[0])
            json_.append(timed_run(launch, [tool, "progress", "--json", "."], directory, b"")[0])
            counted.append(timed_run(launch, awk, directory, b"")[0])
    finally:
        os.environ["PELLORA_HISTORY"] = saved
    reference = statistics.median(counted)
    for label, measured in (("report", text), ("--json", json_)):
        m = statistics.median(measured)
        table.add("5 progress %s, %d answers" % (label, PROGRESS_ANSWERS), ms(m),
                  ms(reference) + " awk", "%.2f" % (m / reference), "<= %.1f" % PROGRESS_TARGET,
                  m <= PROGRESS_TARGET * reference)


def cpu_of(commands):
    """The processor time (user and system) of the commands and everything they start."""
    before = os.times()
    for command in commands:
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    after = os.times()
    return (after.children_user - before.children_user) + (after.children_system -
                                                           before.children_system)


def first_build(table, work, jobs):
    """The README's run command builds the two programs only, the test command everything: each
    from nothing, in a build directory of its own, configured as the README does."""
    def configure(directory):
        return ["cmake", "-S", SOURCE, "-B", directory]

    programs = os.path.join(work, "build-programs")
    everything = os.path.join(work, "build-everything")
    first = cpu_of([configure(programs), ["cmake", "--build", programs, "-j", str(jobs),
                                          "--target", "pellora", "pellora-pool"]])
    full = cpu_of([configure(everything), ["cmake", "--build", everything, "-j", str(jobs)]])
    shutil.rmtree(programs, ignore_errors=True)
    shutil.rmtree(everything, ignore_errors=True)
    table.add("6 build CPU, the run command (two programs)", "%.0f s" % first,
              "%.0f s full build" % full, "%.2f" % (first / full), "< 1", first < full)


def main():
    parser = argparse.ArgumentParser(description="Measures the program against its limits.")
    parser.add_argument("--build", default="build-bench", help="build directory (Release)")
    parser.add_argument("--sizes", default="1000,10000,100000,1000000",
                        help="pool sizes in questions, comma separated")
    parser.add_argument("--repeats", type=int, default=11, help="runs of each measurement")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 8),
                        help="parallel jobs of the builds measured")
    parser.add_argument("--no-builds", action="store_true",
                        help="leave out the processor time of the two builds from nothing")
    parser.add_argument("--work", help="directory for the generated pools (default: a new "
                        "temporary directory, removed at the end)")
    args = parser.parse_args()

    programs = build(os.path.abspath(args.build))
    work = args.work or tempfile.mkdtemp(prefix="pellora-bench-")
    os.makedirs(work, exist_ok=True)
    # The practice exam's answers go to a history of the benchmark's own, not the user's.
    os.environ["PELLORA_HISTORY"] = os.path.join(work, "history.tsv")
    table = Table()
    try:
        sizes = [int(size) for size in args.sizes.split(",")]
        pool_scan(table, programs, work, sizes, args.repeats)
        practice_exam_output(table, programs[0], work)
        start_up(table, programs, work, max(args.repeats, 50))
        progress_run(table, programs, work, args.repeats)
        if not args.no_builds:
            first_build(table, work, args.jobs)
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    table.show()
    return 0


if __name__ == "__main__":
    sys.exit(main())
