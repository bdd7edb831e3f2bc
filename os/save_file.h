// Writing a file safely: the content goes to a temporary file in the destination's folder,
// which is moved over the destination only when complete. A failed or abandoned write leaves
// an existing file byte for byte as it was and no temporary file behind.
//
// The temporary file has no name while it is written (O_TMPFILE), so nothing is left behind
// whatever ends the program, even a folder that turns read-only part-way. It gets a name only
// for the moment of the move, with SIGINT, SIGTERM and SIGHUP held back. Where the file system
// cannot make unnamed files, a named one (.charmaker-export-XXXXXX) is used and registered, so
// that the handlers of RemoveTemporariesOnSignals can remove it.
//
// As Qt's QSaveFile: a destination that is a symbolic link is written through to its target,
// an existing file keeps its permission bits, and a read-only existing file is refused.
#pragma once

#include <signal.h>

#include <string>
#include <vector>

class TSaveFile {
 public:
  // Creates the temporary file in the folder of the destination (of its target when the
  // destination is a symbolic link). Raises EWriteError (errors/errors.h) with the
  // system's reason when that folder cannot take it, or when the destination is not a regular
  // file or is read-only ("Permission denied").
  explicit TSaveFile(const std::string& destination);
  // Removes the temporary file unless Commit succeeded.
  ~TSaveFile();
  TSaveFile(const TSaveFile&) = delete;
  TSaveFile& operator=(const TSaveFile&) = delete;

  // A path the content may be written to by name (a writer that opens files itself).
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
  void Sync();
  void Place();  // moves the synced file to target

  std::string destination;  // as given
  std::string target;       // where the content goes: destination, or the link's target
  std::string temp;         // /proc/self/fd/N for an unnamed file, else its name
  int fd = -1;
  int slot = -1;  // in the registry of named temporaries, or -1
  bool committed = false;
};

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove every named temporary file (and
// folder) of the program's unfinished saves and then end it by the same signal (status 128 + N).
void RemoveTemporariesOnSignals();

// Registers a named temporary for those handlers: a file, or a folder, which they remove
// after every file (when it is then empty). Answers the slot, or -1 when none is free.
int RegisterTemporary(const std::string& path, bool folder);
void ForgetTemporary(int slot);

// Holds back SIGINT, SIGTERM and SIGHUP on this thread while a temporary gets its name and is
// registered, or while a save moves into place, so that a handler sees all or none of it.
class TSignalsHeld {
 public:
  TSignalsHeld();
  ~TSignalsHeld();
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

 private:
  sigset_t previous;
};
