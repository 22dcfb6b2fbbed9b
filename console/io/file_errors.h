#pragma once
// How the system's error reports become the errors the user sees.

#include "console/screen/run_error.h"

namespace pellora {

// What was being done when the system reported an error: each has its own table.
enum class FileOperation { PrinterWrite, OpenRead, OpenWrite, OpenAppend, WriteOut, Read };

ErrorKind errorFor(FileOperation operation, int error);

}  // namespace pellora
