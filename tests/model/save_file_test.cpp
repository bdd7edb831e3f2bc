// Saving over what is already there, as Qt's QSaveFile does: through a symbolic link to its
// target, keeping an existing file's permission bits, refusing a read-only file; and no named
// temporary file in the folder while a save is under way. Character and animation saves both.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include <filesystem>
#include <functional>

#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "model/character_file.h"
#include "os/save_file.h"
#include "tests/support/message.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info.st_mode;
}

struct TSaver {
  const char* what;
  std::function<void(const std::string& path)> save;
};

std::vector<TSaver> Savers() {
  return {
      {"character", [](const std::string& path) { WriteCharacterFile(TCharacterFile{}, path); }},
      {"animation", [](const std::string& path) { WriteAnimFile(TAnim{}, path); }},
  };
}
}  // namespace

TEST(SaveFileTest, ALinkIsWrittenThroughAndModesAreKept) {
  for (const TSaver& saver : Savers()) {
    SCOPED_TRACE(saver.what);
    TScratchDir dir;
    const std::string target = dir.Write("real/target", std::string("old"));
    fs::create_symlink("real/target", dir.path + "/link");
    saver.save(dir.path + "/link");
    EXPECT_TRUE(S_ISLNK(ModeOf(dir.path + "/link")));
    EXPECT_NE(ReadBytes(target), std::vector<uint8_t>({'o', 'l', 'd'}));

    const std::string secret = dir.Write("secret", std::string("old"));
    chmod(secret.c_str(), 0600);
    saver.save(secret);
    EXPECT_EQ(ModeOf(secret) & 07777, 0600u);
    EXPECT_NE(ReadBytes(secret).size(), 3u);
  }
}

TEST(SaveFileTest, AReadOnlyFileIsRefusedAndKept) {
  for (const TSaver& saver : Savers()) {
    SCOPED_TRACE(saver.what);
    TScratchDir dir;
    const std::string kept = dir.Write("kept", std::string("old"));
    chmod(kept.c_str(), 0444);
    EXPECT_NE(MessageOf([&] { saver.save(kept); }).find("': Permission denied"), std::string::npos);
    EXPECT_EQ(ReadBytes(kept), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(ModeOf(kept) & 07777, 0444u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1);
  }
}

// A file being saved has no name until it is moved into place, so that nothing can be left
// behind however the program ends.
TEST(SaveFileTest, NoTemporaryFileIsNamedWhileASaveIsUnderWay) {
  TScratchDir dir;
  {
    TSaveFile file(dir.path + "/new");
    file.WriteAll("content");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 0);
    file.Commit();
  }
  EXPECT_EQ(ReadBytes(dir.path + "/new"),
            std::vector<uint8_t>({'c', 'o', 'n', 't', 'e', 'n', 't'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1);
}

// Past a few hundred saves at once the temporary files are named; those are removed when the
// saves are abandoned, or by the signal handlers when a signal ends the program.
TEST(SaveFileTest, NamedTemporariesAreRemovedWhenAbandonedOrOnASignal) {
  TScratchDir dir;
  auto many = [&] {
    std::vector<std::unique_ptr<TSaveFile>> files;
    for (int i = 0; i < 300; ++i) {
      files.push_back(std::make_unique<TSaveFile>(dir.path + "/f" + std::to_string(i)));
      files.back()->WriteAll("x");
    }
    return files;
  };
  {
    auto files = many();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 300 - 256);
    files[299]->Commit();
    EXPECT_EQ(ReadBytes(dir.path + "/f299"), std::vector<uint8_t>({'x'}));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RemoveTemporariesOnSignals();
    auto files = many();
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1);
}
