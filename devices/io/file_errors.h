#pragma once
// How the system's error reports become the errors the user sees.

#include <source_location>

#include "ground/run_error.h"

namespace pellora {

// What was being done when the system reported an error: each has its own table.
enum class FileOperation { PrinterWrite, OpenRead, OpenWrite, OpenAppend, WriteOut, Read };

ErrorKind errorFor(FileOperation operation, int error);

// A failure found where it cannot be raised yet (the caller decides what the channel becomes):
// the error the user sees, and the system's errno behind it, 0 when it gave none.
struct FileFailure {
  ErrorKind kind;
  int systemError = 0;
};
FileFailure failureFor(FileOperation operation, int error);
// Raises the error of the table for `error`, keeping the system's own reason with it.
[[noreturn]] void raiseFor(FileOperation operation, int error,
                           std::source_location where = std::source_location::current());

}  // namespace pellora
