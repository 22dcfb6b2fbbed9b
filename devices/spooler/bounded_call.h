#pragma once
// A library call that gives no way to cut its wait short (libcups' look-up of a destination, the
// opening of a connection), waited for no longer than a deadline and no longer than the program
// wants to go on: it runs on a thread of its own, which the program leaves behind when it gives
// up. Every other wait on the spooler is cut short by the library's own timeout callback.

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace pellora {

// How often a wait looks whether the program is ending.
inline constexpr std::chrono::milliseconds kStopLookEvery{50};

// The outcome of a call waited for: its result, or why the wait ended without one.
enum class CallEnd { Done, TimedOut, Stopped };

template <typename Result>
struct BoundedResult {
  CallEnd end = CallEnd::Done;
  Result result{};
};

// Runs `call` and waits for its result until `deadline`, or until `stopWaiting` says the
// program is ending. A result that comes after the wait was given up is handed to `discard`, on
// the call's thread, which then ends.
template <typename Result>
BoundedResult<Result> callWithin(std::function<Result()> call, std::function<void(Result)> discard,
                                 std::chrono::steady_clock::time_point deadline,
                                 const std::function<bool()>& stopWaiting) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result> result;
    bool abandoned = false;
  };
  auto shared = std::make_shared<Shared>();
  // The call's thread takes no signal: a signal that asks the program to end reaches the thread
  // that waits, whose handlers the program set.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    std::thread([shared, call = std::move(call), discard = std::move(discard)] {
      Result result = call();
      std::unique_lock lock(shared->mutex);
      if (shared->abandoned) {
        lock.unlock();
        discard(std::move(result));
        return;
      }
      shared->result = std::move(result);
      shared->done.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return {CallEnd::TimedOut, Result{}};  // no thread to be had: as a spooler that is not there
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);

  std::unique_lock lock(shared->mutex);
  for (;;) {
    if (shared->result) return {CallEnd::Done, std::move(*shared->result)};
    const bool stopped = stopWaiting && stopWaiting();
    if (stopped || std::chrono::steady_clock::now() >= deadline) {
      shared->abandoned = true;
      return {stopped ? CallEnd::Stopped : CallEnd::TimedOut, Result{}};
    }
    shared->done.wait_until(lock,
                            std::min(deadline, std::chrono::steady_clock::now() + kStopLookEvery));
  }
}

}  // namespace pellora
