// Writing a file safely: the content goes to a temporary file beside the destination, which
// is moved over the destination only when complete. A failed or abandoned write leaves an
// existing file byte for byte as it was and no temporary file behind.
#pragma once

#include <string>

class TSaveFile {
 public:
  // Creates the temporary file in the destination's folder. Raises EWriteError
  // (platform/png_writer.h) with the system's reason when that folder cannot take it.
  explicit TSaveFile(const std::string& destination);
  // Removes the temporary file unless Commit succeeded.
  ~TSaveFile();
  TSaveFile(const TSaveFile&) = delete;
  TSaveFile& operator=(const TSaveFile&) = delete;

  const std::string& TempPath() const { return temp; }
  // Moves the finished temporary file over the destination. Raises EWriteError.
  void Commit();

 private:
  std::string destination;
  std::string temp;
  bool committed = false;
};
