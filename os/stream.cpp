/*
 * Serves buffered reads from one file descriptor: the inline fast paths in the header use what is
 * already in buffer, and the slow paths here call read when that runs short. The unread bytes are
 * always buffer[bufferStart, bufferEnd), and position counts what the caller consumed, not what
 * was fetched. A failed open leaves fd at -1, after which the buffer stays empty and reads end as
 * at the end of the file.
 */
#include "os/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errors/errors.h"
#include "os/files.h"

TReadStream::TReadStream(const std::string& path) : TReadStream(AT_FDCWD, path, path) {}

TReadStream::TReadStream(int folder, const std::string& name, const std::string& path)
    : path(path) {
  fd = OpenRegularFileAt(folder, name);
  if (fd < 0) return;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    close(fd);
    fd = -1;
    return;
  }
  size = uint64_t(info.st_size);
}

TReadStream::~TReadStream() {
  if (fd >= 0) close(fd);
}

void TReadStream::Refill() {
  bufferStart = 0;
  bufferEnd = 0;
  if (fd < 0) return;
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read error other than EINTR also leaves the buffer empty, so callers see it as the end of
    // the file.
    if (got > 0) bufferEnd = size_t(got);
    return;
  }
}

const unsigned char* TReadStream::PeekSlow(size_t n) {
  if (n > sizeof buffer || fd < 0) return nullptr;
  // Moves what is left to the front, then tops the buffer up until n bytes are there.
  size_t kept = bufferEnd - bufferStart;
  std::memmove(buffer, buffer + bufferStart, kept);
  bufferStart = 0;
  bufferEnd = kept;
  while (bufferEnd < n) {
    ssize_t got = read(fd, buffer + bufferEnd, sizeof buffer - bufferEnd);
    if (got < 0 && errno == EINTR) continue;
    // The bytes gathered so far stay buffered and position has not moved, so a later Read still
    // gets them.
    if (got <= 0) return nullptr;
    bufferEnd += size_t(got);
  }
  return buffer;
}

void TReadStream::ReadSlow(void* out, size_t n) {
  auto* dest = static_cast<unsigned char*>(out);
  while (n > 0) {
    if (bufferStart == bufferEnd) {
      Refill();
      if (bufferEnd == 0) throw EReadError(path);
    }
    size_t take = bufferEnd - bufferStart < n ? bufferEnd - bufferStart : n;
    std::memcpy(dest, buffer + bufferStart, take);
    bufferStart += take;
    dest += take;
    n -= take;
    position += take;
  }
}

uint8_t TReadStream::ReadU8() {
  uint8_t b;
  Read(&b, 1);
  return b;
}

uint16_t TReadStream::ReadU16() {
  uint8_t b[2];
  Read(b, 2);
  return uint16_t(b[0] | (b[1] << 8));
}

int32_t TReadStream::ReadI32() {
  uint8_t b[4];
  Read(b, 4);
  // Each byte is widened before shifting, since 128 or more shifted by 24 would not fit an int.
  return int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                 (uint32_t(b[3]) << 24));
}

float TReadStream::ReadF32() {
  uint32_t bits = uint32_t(ReadI32());
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

int TReadStream::ReadByteOrEnd() {
  if (bufferStart == bufferEnd) {
    Refill();
    if (bufferEnd == 0) return -1;
  }
  ++position;
  return buffer[bufferStart++];
}
