// Writing a whole folder at once: its files go into a new hidden folder beside the
// destination (.NAME.charmaker-XXXXXX), which takes the destination's place only when every
// file is written. A failed or abandoned write leaves an existing folder as it was and no
// temporary folder behind; so does one ended by a signal, once RemoveTemporariesOnSignals
// (os/save_file.h) is installed. What an ending that no handler sees (a crash, SIGKILL, a
// power cut) leaves is removed by a later write beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSaveFolder {
 public:
  // Removes stale temporary folders beside destination, then creates its own. Raises
  // EWriteError (errors/errors.h) with the system's reason, also when destination is a
  // folder nobody may write ("Permission denied"): its files could not be removed once it is
  // replaced.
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
  std::vector<int> slots;  // the temporaries registered for the signal handlers
  int lock = -1;           // the temporary folder, held locked while it is written
  bool committed = false;
};

// Removes the temporary folders of earlier writes into folder that were never finished: those
// named as TSaveFolder names them, that no writer holds, and unchanged for staleseconds.
void RemoveStaleTemporaryFolders(const std::string& folder, int64_t staleseconds = 60);
