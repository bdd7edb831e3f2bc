// A buffered binary read stream over one file. Reading past the end raises EReadError
// (errors/errors.h) naming the file's path; nothing is translated (binary mode).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class TReadStream {
 public:
  // Opens path for reading; IsOpen() tells whether that worked (missing files, directories
  // and unreadable files do not open).
  explicit TReadStream(const std::string& path);
  // Opens name within the open folder folder (OpenRegularFileAt); path names it in messages.
  TReadStream(int folder, const std::string& name, const std::string& path);
  ~TReadStream();
  TReadStream(const TReadStream&) = delete;
  TReadStream& operator=(const TReadStream&) = delete;

  bool IsOpen() const { return fd >= 0; }
  // The path the stream was opened with, as the read failure names it.
  const std::string& Path() const { return path; }
  // Bytes from the current position to the end of the file, as the file is now.
  uint64_t Remaining() const { return size - position; }
  bool AtEnd() const { return position >= size; }

  // Reads exactly n bytes into out, or raises EReadError when the file ends first.
  void Read(void* out, size_t n) {
    // Small reads from what is buffered stay inline: an animation is hundreds of thousands
    // of fields a few bytes each.
    if (bufferEnd - bufferStart >= n) {
      std::memcpy(out, buffer + bufferStart, n);
      bufferStart += n;
      position += n;
      return;
    }
    ReadSlow(out, n);
  }
  // Reads exactly n bytes into out, replacing what it held, or raises EReadError.
  void ReadText(std::string& out, size_t n) {
    if (bufferEnd - bufferStart >= n) {
      out.assign(reinterpret_cast<const char*>(buffer + bufferStart), n);
      bufferStart += n;
      position += n;
      return;
    }
    out.resize(n);
    ReadSlow(out.data(), n);
  }
  uint8_t ReadU8();
  uint16_t ReadU16();  // little-endian
  int32_t ReadI32();   // little-endian
  float ReadF32();     // little-endian IEEE 754 single precision
  // Reads one byte, or returns -1 at the end of the file.
  int ReadByteOrEnd();
  // The next n bytes (n <= kPeekLimit) in one piece, without consuming them, or nullptr when
  // the file ends first. Valid until the next call on this stream. Lets a parser decode a
  // record where it lies instead of copying it out field by field.
  static constexpr size_t kPeekLimit = 65536;
  const unsigned char* Peek(size_t n) {
    if (bufferEnd - bufferStart >= n) return buffer + bufferStart;
    return PeekSlow(n);
  }
  // Consumes n bytes that Peek has shown.
  void Skip(size_t n) {
    bufferStart += n;
    position += n;
  }

 private:
  void Refill();
  void ReadSlow(void* out, size_t n);
  const unsigned char* PeekSlow(size_t n);
  std::string path;
  int fd = -1;
  uint64_t size = 0;      // bytes in the file when it was opened
  uint64_t position = 0;  // bytes consumed by the caller
  unsigned char buffer[kPeekLimit];
  size_t bufferStart = 0;
  size_t bufferEnd = 0;
};
