/*
 * Reads a regular file into memory and reports a failed system call as an error text. The file is
 * opened first and examined through its descriptor, so the checks apply to the very file that is
 * read. After a successful open, the good and the failed outcomes both run down to the one close.
 */
#include "engine/core/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

FileRead ReadWholeFile(const std::string& path) {
  FileRead r;
  if (path.empty()) {
    r.error = "no file was named";
    r.missing = true;
    return r;
  }
  // Non-blocking, so that opening a pipe nobody writes to returns at once; it is refused below anyway.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // Saved at once, because building the texts below may change errno.
    int e = errno;
    r.missing = e == ENOENT || e == ENOTDIR;
    if (r.missing) r.error = Quoted(path) + " does not exist";
    else if (e == EACCES || e == EPERM) r.error = Quoted(path) + " cannot be read: no permission";
    else r.error = Quoted(path) + " cannot be opened: " + std::strerror(e);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = Quoted(path) + " cannot be examined: " + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    r.error = Quoted(path) + " is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    r.error = Quoted(path) + " is not a regular file (a device, a pipe or a socket)";
  } else {
    // The size is only a hint for memory; the loop goes on until read returns 0, so a file that
    // has grown since is still read to its end.
    if (st.st_size > 0) r.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        r.bytes.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n == 0) break;
      if (errno == EINTR) continue;
      r.error = Quoted(path) + " cannot be read: " + std::strerror(errno);
      break;
    }
  }
  ::close(fd);
  // A failure partway drops the bytes already read, so a caller never gets half a file.
  if (!r.ok()) r.bytes.clear();
  return r;
}

}  // namespace engine
