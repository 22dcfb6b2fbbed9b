// How the system's error reports become the errors the user sees.

#include "devices/io/file_errors.h"

#include <cerrno>
#include <span>

namespace pellora {
namespace {

struct ErrnoKind {
  int error;
  ErrorKind kind;
};

struct ErrnoTable {
  std::span<const ErrnoKind> entries;
  ErrorKind otherwise;
};

constexpr ErrnoKind kPrinterEntries[] = {
    {ENXIO, ErrorKind::DeviceUnavailable},   {ENODEV, ErrorKind::DeviceUnavailable},
    {ENOENT, ErrorKind::DeviceUnavailable},  {EPIPE, ErrorKind::DeviceUnavailable},
    {ENOSPC, ErrorKind::OutOfPaper},         {EAGAIN, ErrorKind::DeviceTimeout},
    {EWOULDBLOCK, ErrorKind::DeviceTimeout}, {ETIMEDOUT, ErrorKind::DeviceTimeout},
    {EBUSY, ErrorKind::DeviceTimeout},       {EIO, ErrorKind::DeviceFault},
};
constexpr ErrnoKind kOpenReadEntries[] = {
    {ENOENT, ErrorKind::FileNotFound},        {ENOTDIR, ErrorKind::PathNotFound},
    {EACCES, ErrorKind::PathFileAccessError}, {EPERM, ErrorKind::PathFileAccessError},
    {EISDIR, ErrorKind::PathFileAccessError}, {EROFS, ErrorKind::PermissionDenied},
    {EMFILE, ErrorKind::FileNotFound},        {ENFILE, ErrorKind::FileNotFound},
};
constexpr ErrnoKind kOpenWriteEntries[] = {
    {EMFILE, ErrorKind::TooManyFiles},        {ENFILE, ErrorKind::TooManyFiles},
    {ENOSPC, ErrorKind::TooManyFiles},        {EDQUOT, ErrorKind::TooManyFiles},
    {EACCES, ErrorKind::PathFileAccessError}, {EPERM, ErrorKind::PathFileAccessError},
    {EISDIR, ErrorKind::PathFileAccessError}, {EROFS, ErrorKind::PermissionDenied},
    {ETXTBSY, ErrorKind::PermissionDenied},   {ENOENT, ErrorKind::PathNotFound},
    {ENOTDIR, ErrorKind::PathNotFound},
};
constexpr ErrnoKind kOpenAppendEntries[] = {
    {ENOSPC, ErrorKind::TooManyFiles},        {EDQUOT, ErrorKind::TooManyFiles},
    {EMFILE, ErrorKind::PathFileAccessError}, {ENFILE, ErrorKind::PathFileAccessError},
    {EACCES, ErrorKind::PathFileAccessError}, {EPERM, ErrorKind::PathFileAccessError},
    {EISDIR, ErrorKind::PathFileAccessError}, {EROFS, ErrorKind::PermissionDenied},
    {ETXTBSY, ErrorKind::PermissionDenied},   {ENOENT, ErrorKind::PathNotFound},
    {ENOTDIR, ErrorKind::PathNotFound},
};
constexpr ErrnoKind kWriteOutEntries[] = {
    {ENOSPC, ErrorKind::DiskFull},
    {EFBIG, ErrorKind::DiskFull},
    {EDQUOT, ErrorKind::DiskFull},
    {EIO, ErrorKind::DeviceIoError},
    {EROFS, ErrorKind::PermissionDenied},
    {EBADF, ErrorKind::PathFileAccessError},
    {EACCES, ErrorKind::PathFileAccessError},
};
constexpr ErrnoKind kReadEntries[] = {
    {EISDIR, ErrorKind::PathFileAccessError},
    {EIO, ErrorKind::DeviceIoError},
};

// Indexed by FileOperation.
constexpr ErrnoTable kTables[] = {
    {kPrinterEntries, ErrorKind::DeviceIoError},
    {kOpenReadEntries, ErrorKind::FileNotFound},
    {kOpenWriteEntries, ErrorKind::TooManyFiles},
    {kOpenAppendEntries, ErrorKind::PathFileAccessError},
    {kWriteOutEntries, ErrorKind::DeviceIoError},
    {kReadEntries, ErrorKind::DeviceIoError},
};

}  // namespace

ErrorKind errorFor(FileOperation operation, int error) {
  const ErrnoTable& table = kTables[static_cast<int>(operation)];
  for (const ErrnoKind& entry : table.entries) {
    if (entry.error == error) return entry.kind;
  }
  return table.otherwise;
}

FileFailure failureFor(FileOperation operation, int error) {
  return {errorFor(operation, error), error};
}

void raiseFor(FileOperation operation, int error, std::source_location where) {
  throw RunError{errorFor(operation, error), where, {}, error};
}

}  // namespace pellora
