// Writing a whole folder at once: its files go into a new hidden folder beside the
// destination, which takes the destination's place only when every file is written. A failed
// or abandoned write leaves an existing folder as it was and no temporary folder behind.
#pragma once

#include <string>
#include <vector>

class TSaveFolder {
 public:
  // Creates the temporary folder beside destination. Raises EWriteError
  // (errors/errors.h) with the system's reason.
  explicit TSaveFolder(const std::string& destination);
  // Removes the temporary folder and what it holds unless Commit succeeded.
  ~TSaveFolder();
  TSaveFolder(const TSaveFolder&) = delete;
  TSaveFolder& operator=(const TSaveFolder&) = delete;

  // Writes bytes as the file name (one component, no '/') inside the folder. Raises
  // EWriteError.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes);
  // Flushes every file and puts the folder in place of destination, which may exist: the two
  // swap in one step, and the old folder is then removed. Raises EWriteError, leaving an
  // existing destination as it was.
  void Commit();

 private:
  std::string destination;
  std::string temp;
  std::vector<std::string> written;
  bool committed = false;
};
