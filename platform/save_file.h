// Writing a file safely: the content goes to a temporary file beside the destination, which
// is moved over the destination only when complete. A failed or abandoned write leaves an
// existing file byte for byte as it was and no temporary file behind.
#pragma once

#include <string>
#include <vector>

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
  const std::string& Destination() const { return destination; }
  // Writes bytes as the whole content of the temporary file. Raises EWriteError.
  void WriteAll(const std::string& bytes);
  // Moves the finished temporary file over the destination. Raises EWriteError.
  void Commit();

  // Moves every finished file over its destination, or none of them: when one move fails,
  // those already moved are put back as they were (an existing destination is kept aside
  // as a second link until all have moved). Raises EWriteError.
  friend void CommitTogether(const std::vector<TSaveFile*>& files);

 private:
  std::string destination;
  std::string temp;
  bool committed = false;
};
