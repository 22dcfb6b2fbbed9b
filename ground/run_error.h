#pragma once
// The errors that end the program through the error stop, and the other ways the program ends.

#include <source_location>
#include <string>
#include <string_view>

namespace pellora {

enum class ErrorKind {
  IllegalFunctionCall,
  Overflow,
  OutOfMemory,
  DivisionByZero,
  DeviceTimeout,
  DeviceFault,
  OutOfPaper,
  BadFileNameOrNumber,
  FileNotFound,
  BadFileMode,
  FileAlreadyOpen,
  DeviceIoError,
  DiskFull,
  InputPastEndOfFile,
  BadFileName,
  TooManyFiles,
  DeviceUnavailable,
  PermissionDenied,
  DiskNotReady,
  DiskMediaError,
  PathFileAccessError,
  PathNotFound,
};

struct ErrorInfo {
  ErrorKind kind;
  int number;
  std::string_view message;
};

const ErrorInfo& errorInfo(ErrorKind kind);

// Thrown where a failure happens and caught once, at the top, by the error stop.
struct RunError {
  ErrorKind kind;
  std::source_location where;  // where the failing operation was called
  std::string subject{};       // the file or device that failed, as the program named it; or ""
  int systemError = 0;         // the system's errno behind the error, 0 when it gave none
  // What the device itself said of the failure, in its own words ("the queue is paused"); or "".
  std::string detail{};
};

// Why `error` happened, in a line of text: the system's own reason where it gave one, else the
// error table's message; then what the device said, after a colon.
std::string reasonOf(const RunError& error);

[[noreturn]] void raise(ErrorKind kind,
                        std::source_location where = std::source_location::current());

// The location the error stop writes after " at address ": the file's base name and line.
std::string locationText(const std::source_location& where);

// Ctrl-C at the keyboard, the end of piped input, or a signal that asks the program to end.
struct KeyboardBreak {
  // The signal that asked for the end, 0 for a key at a prompt or the end of input, kBreakKey
  // for Ctrl-C typed while the program waited for something else.
  int signal = 0;
};

// What the end signal of a wait that is not a key wait (a lock, a printer) gives for Ctrl-C
// typed meanwhile; no signal has this number. The break ends the run as the key does at a prompt,
// «*Break*» on the screen.
inline constexpr int kBreakKey = -1;

}  // namespace pellora
