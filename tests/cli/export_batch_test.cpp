// The batch runner with scripted jobs: what each job answers is reported in job order, however
// the threads finish, and a failure is named by its file without stopping the others.
#include <atomic>
#include <sstream>
#include <thread>

#include "cli/export_batch.h"
#include "gtest/gtest.h"

TEST(BatchRunnerTest, StatusRecordsAreReportedInJobOrderWithFailuresNamedByFile) {
  std::vector<TBatchJob> jobs(3);
  jobs[0].file = "a.character";
  jobs[1].file = "b.character";
  jobs[2].file = "c.character";
  std::atomic<bool> lastDone = false;
  auto run = [&](const TBatchJob& job) {
    TJobStatus status;
    if (job.file == "a.character") {
      // The first job ends after the last one.
      while (!lastDone) std::this_thread::yield();
      status.said = "Wrote a.png\n";
      status.written = {"a.png"};
    } else if (job.file == "b.character") {
      status.notes = "charmaker-export: b.character: the image set has no part 'x'; left out\n";
      status.failure = "Could not open character 'b.character': the file is empty";
    } else {
      status.said = "Wrote c.png\n";
      lastDone = true;
    }
    return status;
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch(jobs, run, 3, TExportHost(), out, err), 1);
  EXPECT_EQ(out.str(), "Wrote a.png\nWrote c.png\n");
  EXPECT_EQ(err.str(),
            "charmaker-export: b.character: the image set has no part 'x'; left out\n"
            "charmaker-export: b.character: Could not open character 'b.character': the file is "
            "empty\n");

  std::ostringstream quiet, none;
  auto succeed = [](const TBatchJob&) { return TJobStatus{}; };
  EXPECT_EQ(RunBatch(jobs, succeed, 1, TExportHost(), quiet, none), 0);
  EXPECT_EQ(none.str(), "");
}

// A runner that raises (it should not) fails its job with the message; the batch carries on.
TEST(BatchRunnerTest, ARunnerThatRaisesFailsOnlyItsJob) {
  std::vector<TBatchJob> jobs(2);
  jobs[0].file = "a.character";
  jobs[1].file = "b.character";
  auto run = [](const TBatchJob& job) -> TJobStatus {
    if (job.file == "a.character") throw std::runtime_error("out of memory");
    return {{"b.png"}, "", "Wrote b.png\n", ""};
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch(jobs, run, 2, TExportHost(), out, err), 1);
  EXPECT_EQ(out.str(), "Wrote b.png\n");
  EXPECT_EQ(err.str(), "charmaker-export: a.character: out of memory\n");
}
