/*
 * Wraps libzip for the drawing reader and turns its failures into EDrawingError. A TOraArchive
 * carries the open zip handle, the limits and a running byte count from call to call. The archive
 * is opened first, from a source over a file or over memory, and its directory checked next; then
 * entries are looked up by name and read by index. Unpack and DeclaredPngSize both add to the
 * shared count, so an entry read twice counts twice.
 */
#include "codecs/ora_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "errors/errors.h"

namespace {
std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}
}  // namespace

std::string SizeText(uint64_t bytes) {
  // A unit is used just for exact multiples, so a message does not round: 1.5 GiB gives "1536
  // MiB", and 1048577 gives "1048577 bytes".
  if (bytes >= (uint64_t(1) << 30) && bytes % (uint64_t(1) << 30) == 0)
    return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (uint64_t(1) << 20) && bytes % (uint64_t(1) << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string TooLargeText(const TOraArchive& archive) {
  return "the archive would unpack to more than " + SizeText(archive.limits.unpackedbytes);
}

void OpenOraArchive(TOraArchive& archive, zip_source_t* source) {
  zip_error_t error;
  zip_error_init(&error);
  archive.zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive.zip) {
    // A failed open leaves source with the caller, so it is freed here. The reason is copied
    // because zip_error_fini releases what the error holds.
    zip_source_free(source);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw EDrawingError("not an OpenRaster file (" + reason + ")");
  }
  zip_error_fini(&error);
}

void CheckDeclaredSizes(const TOraArchive& archive) {
  zip_int64_t count = zip_get_num_entries(archive.zip, 0);
  if (count < 0 || uint64_t(count) > archive.limits.entries)
    throw EDrawingError("the archive has more than " + std::to_string(archive.limits.entries) +
                        " entries");
  uint64_t total = 0;
  std::set<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive.zip, zip_uint64_t(i), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_NAME))
      throw EDrawingError("the archive's directory is damaged");
    // FindEntry gives one index per name, so with a repeated name it would be unclear which entry
    // is meant.
    if (!names.insert(stat.name).second)
      throw EDrawingError("the archive holds two entries named " + Quoted(stat.name));
    // Each size is cut to one byte over the limit before it is added, so a huge one cannot wrap
    // total: with a limit of 100, an entry declaring 2^64 - 1 adds 101 and is refused.
    total += std::min<uint64_t>(stat.size, archive.limits.unpackedbytes + 1);
    if (total > archive.limits.unpackedbytes) throw EDrawingError(TooLargeText(archive));
  }
}

zip_int64_t FindEntry(const TOraArchive& archive, const std::string& name) {
  return zip_name_locate(archive.zip, name.c_str(), 0);
}

std::vector<uint8_t> Unpack(TOraArchive& archive, zip_int64_t index, const std::string& name,
                            uint64_t cap) {
  zip_stat_t stat;
  if (zip_stat_index(archive.zip, zip_uint64_t(index), 0, &stat) != 0)
    throw EDrawingError("cannot read " + name + " in the archive");
  if (stat.size > archive.limits.unpackedbytes - archive.unpacked)
    throw EDrawingError(TooLargeText(archive));
  if (stat.size > cap) throw EDrawingError(name + " is larger than " + SizeText(cap));
  zip_file_t* file = zip_fopen_index(archive.zip, zip_uint64_t(index), 0);
  if (!file) throw EDrawingError("cannot unpack " + name + " (" + zip_strerror(archive.zip) + ")");
  // Never more than the entry declares, however much its data would give.
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
    if (got < 0) {
      // The text belongs to file, so it is copied before zip_fclose.
      std::string reason = zip_file_strerror(file);
      zip_fclose(file);
      throw EDrawingError("cannot unpack " + name + " (" + reason + ")");
    }
    if (got == 0) break;
    // A chunk is counted and checked before it is kept: if the entry declares 10 bytes and 12
    // arrive, it is refused with bytes still empty.
    archive.unpacked += uint64_t(got);
    if (bytes.size() + uint64_t(got) > stat.size ||
        archive.unpacked > archive.limits.unpackedbytes) {
      zip_fclose(file);
      throw EDrawingError(bytes.size() + uint64_t(got) > stat.size
                              ? name + " unpacks to more than the archive declares"
                              : TooLargeText(archive));
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  zip_fclose(file);
  return bytes;
}

void CheckMimetype(TOraArchive& archive) {
  const std::string sound = "; it was read as its stack.xml is sound";
  zip_int64_t index = FindEntry(archive, "mimetype");
  if (index < 0) {  // some writers leave it out; stack.xml decides
    // This is noted before stack.xml is read, yet the wording holds: ReadArchive passes notes on
    // only at its end, and an exception drops them.
    archive.notes.push_back("The drawing has no mimetype entry" + sound + ".");
    return;
  }
  zip_stat_t stat;
  if (zip_stat_index(archive.zip, zip_uint64_t(index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE)
    archive.notes.push_back("The drawing's mimetype entry is compressed, not stored" + sound + ".");
  std::vector<uint8_t> bytes = Unpack(archive, index, "mimetype", 256);
  std::string text(bytes.begin(), bytes.end());
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text != "image/openraster")
    throw EDrawingError("not an OpenRaster file (its mimetype is not image/openraster)");
}

std::pair<uint64_t, uint64_t> DeclaredPngSize(TOraArchive& archive, zip_int64_t index,
                                              const std::string& src) {
  zip_file_t* file = zip_fopen_index(archive.zip, zip_uint64_t(index), 0);
  if (!file) throw EDrawingError("cannot unpack " + src + " (" + zip_strerror(archive.zip) + ")");
  uint8_t header[24];
  size_t got = 0;
  // zip_fread may give fewer bytes than asked for, so it is repeated. A read error ends the loop
  // as the end of the data does, and the short header gives 0 x 0.
  while (got < sizeof header) {
    zip_int64_t n = zip_fread(file, header + got, sizeof header - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  zip_fclose(file);
  archive.unpacked += got;
  if (got < sizeof header || std::memcmp(header, "\x89PNG\r\n\x1a\n", 8) != 0 ||
      std::memcmp(header + 12, "IHDR", 4) != 0)
    return {0, 0};
  // PNG numbers are big-endian: 00 00 01 00 gives 256. Widening each byte before the shift keeps a
  // high top byte from turning the value negative.
  auto word = [&](int at) {
    return uint64_t(header[at]) << 24 | uint64_t(header[at + 1]) << 16 |
           uint64_t(header[at + 2]) << 8 | uint64_t(header[at + 3]);
  };
  return {word(16), word(20)};
}

zip_source_t* OraFileSource(const std::string& path) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw EDrawingError(std::strerror(errno));
  struct stat info = {};
  if (fstat(fd, &info) != 0) {
    int reason = errno;
    close(fd);
    throw EDrawingError(std::strerror(reason));
  }
  // The open descriptor is checked, not the path, so the answer is about the very file that will
  // be read.
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    throw EDrawingError(S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "it is not a regular file");
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Once fdopen succeeds, file owns fd, so later failures call fclose and not close.
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    throw EDrawingError("out of memory");
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);  // owns file now
  zip_error_fini(&error);
  if (!source) {
    std::fclose(file);
    throw EDrawingError("out of memory");
  }
  return source;
}
