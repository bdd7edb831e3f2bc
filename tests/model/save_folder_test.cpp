// Writing a whole set folder: a read-only folder is kept, a signal leaves no temporary folder,
// and what an ending no handler saw is removed by a later write, unless a writer still holds it.
#include "os/save_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "errors/errors.h"
#include "gtest/gtest.h"
#include "os/save_file.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

void MakeOld(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}
}  // namespace

TEST(SaveFolderTest, AReadOnlyFolderIsRefusedLeavingNothing) {
  TScratchDir dir;
  const std::string set = dir.MakeDir("sets/knight");
  dir.Write("sets/knight/setinfo", std::string("old"));
  chmod(set.c_str(), 0555);
  try {
    TSaveFolder out(set);
    out.Write("setinfo", {'n', 'e', 'w'});
    out.Commit();
    ADD_FAILURE() << "replaced";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Permission denied");
  }
  chmod(set.c_str(), 0755);
  EXPECT_EQ(ReadBytes(set + "/setinfo"), std::vector<uint8_t>({'o', 'l', 'd'}));
  EXPECT_EQ(Names(dir.path + "/sets"), std::set<std::string>{"knight"});
}

TEST(SaveFolderTest, ASignalPartWayLeavesNoTemporaryFolder) {
  TScratchDir dir;
  dir.Write("sets/knight/setinfo", std::string("old"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RemoveTemporariesOnSignals();
    TSaveFolder out(dir.path + "/sets/knight");
    out.Write("setinfo", {'n', 'e', 'w'});
    out.Write("head.png", std::vector<uint8_t>(100000, 7));
    raise(SIGINT);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(Names(dir.path + "/sets"), std::set<std::string>{"knight"});
  EXPECT_EQ(ReadBytes(dir.path + "/sets/knight/setinfo"), std::vector<uint8_t>({'o', 'l', 'd'}));
}

TEST(SaveFolderTest, StaleTemporaryFoldersAreRemovedByTheNextWrite) {
  TScratchDir dir;
  const std::string sets = dir.MakeDir("sets");
  // Left by writes that ended unseen (of this set and another), one by a write that stepped
  // an old folder aside; then one a writer still holds, one just made, and names not ours.
  for (const char* name : {".knight.charmaker-a1B2c3", ".elf.charmaker-zzzzzz",
                           ".knight.charmaker-q9q9q9.old", ".held.charmaker-HHHHHH",
                           ".fresh.charmaker-ffffff", ".knight.charmaker-toolong1", "knight"}) {
    dir.Write("sets/" + std::string(name) + "/head.png", std::string(1000, 'x'));
    if (std::string(name) != ".fresh.charmaker-ffffff") MakeOld(sets + "/" + name);
  }
  const std::string link = sets + "/.link.charmaker-llllll";
  fs::create_directory_symlink(sets + "/knight", link);
  int held = open((sets + "/.held.charmaker-HHHHHH").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  TSaveFolder out(sets + "/elf");
  out.Write("setinfo", {'$'});
  out.Commit();
  close(held);
  EXPECT_EQ(Names(sets), (std::set<std::string>{".held.charmaker-HHHHHH", ".fresh.charmaker-ffffff",
                                                ".knight.charmaker-toolong1",
                                                ".link.charmaker-llllll", "knight", "elf"}));
  EXPECT_TRUE(fs::exists(sets + "/knight/head.png"));
}
