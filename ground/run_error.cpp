#include "ground/run_error.h"

#include <array>
#include <cstring>
#include <string>

namespace pellora {
namespace {

// Every error the program can stop with: its number and the message the user sees.
constexpr std::array<ErrorInfo, 22> kErrors{{
    {ErrorKind::IllegalFunctionCall, 5, "Illegal function call"},
    {ErrorKind::Overflow, 6, "Overflow"},
    {ErrorKind::OutOfMemory, 7, "Out of memory"},
    {ErrorKind::DivisionByZero, 11, "Division by zero"},
    {ErrorKind::DeviceTimeout, 24, "Device timeout"},
    {ErrorKind::DeviceFault, 25, "Device fault"},
    {ErrorKind::OutOfPaper, 27, "Out of paper"},
    {ErrorKind::BadFileNameOrNumber, 52, "Bad file name or number"},
    {ErrorKind::FileNotFound, 53, "File not found"},
    {ErrorKind::BadFileMode, 54, "Bad file mode"},
    {ErrorKind::FileAlreadyOpen, 55, "File already open"},
    {ErrorKind::DeviceIoError, 57, "Device I/O error"},
    {ErrorKind::DiskFull, 61, "Disk full"},
    {ErrorKind::InputPastEndOfFile, 62, "Input past end of file"},
    {ErrorKind::BadFileName, 64, "Bad file name"},
    {ErrorKind::TooManyFiles, 67, "Too many files"},
    {ErrorKind::DeviceUnavailable, 68, "Device unavailable"},
    {ErrorKind::PermissionDenied, 70, "Permission denied"},
    {ErrorKind::DiskNotReady, 71, "Disk not ready"},
    {ErrorKind::DiskMediaError, 72, "Disk-media error"},
    {ErrorKind::PathFileAccessError, 75, "Path/File access error"},
    {ErrorKind::PathNotFound, 76, "Path not found"},
}};

}  // namespace

const ErrorInfo& errorInfo(ErrorKind kind) {
  for (const ErrorInfo& info : kErrors) {
    if (info.kind == kind) return info;
  }
  return kErrors[0];  // unreachable: every kind is in the table
}

void raise(ErrorKind kind, std::source_location where) {
  throw RunError{kind, where};
}

std::string locationText(const std::source_location& where) {
  // The base name only: the build machine's directories mean nothing to the reader.
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  return std::string(file) + ":" + std::to_string(where.line());
}

std::string reasonOf(const RunError& error) {
  std::string reason = error.systemError != 0 ? std::string(std::strerror(error.systemError))
                                              : std::string(errorInfo(error.kind).message);
  if (!error.detail.empty()) reason += ": " + error.detail;
  return reason;
}

}  // namespace pellora
