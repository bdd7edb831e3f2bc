/*
 * Measures the peak memory of a preview export by starting the harness again as a child and
 * reading that child's resource usage once it has ended. The child builds the sample document and
 * writes its sheet into a scratch folder; the parent takes a figure only when the exit status is
 * 0. The buffer size to compare with comes from a separate export made in the calling process.
 */
#include "bench/memory_bench.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "bench/fixtures.h"
#include "model/anim_file.h"
#include "model/imageset.h"
#include "render/export.h"

namespace {
// With the sample's 10 frames, 2590 * 2590 * 4 * 10 is 268,324,000 bytes, just under 256 MiB
// (268,435,456); 2591 would go over.
constexpr int32_t kFrameSize = 2590;  // pixels

bool KeepGoing(int64_t, int64_t) {
  return true;
}

TDocument RunDocument() {
  TDocument doc;
  const std::string data = CHARMAKER_SAMPLE_DATA;
  doc.imageset = LoadImageSetFolder(data + "/imagesets/default", "default");
  doc.look = DefaultLook(doc.imageset);
  doc.animations.push_back(LoadAnimFile(data + "/animations/run", "run"));
  doc.options.background = TBackground::Transparent;
  doc.options.layout = TSheetKind::Packed;
  doc.options.maxSize = 8192;
  doc.options.frameSize = kFrameSize;
  return doc;
}
}  // namespace

bool RunPreviewExport(const std::string& kind) {
  TDocument doc = RunDocument();
  if (kind == "gif") {
    doc.options.preview = TPreviewKind::Gif;
  } else if (kind == "webp") {
    doc.options.preview = TPreviewKind::Webp;
  } else {
    return false;
  }
  TBenchDir dir;
  WriteSheet(doc, dir.path + "/large.png", KeepGoing);
  return true;
}

int64_t PreviewExportLargestBytes() {
  TBenchDir dir;
  const TExportResult result = WriteSheet(RunDocument(), dir.path + "/sheet.png", KeepGoing);
  const TWrittenSheet& sheet = result.sheets.at(0);
  const int64_t frames = int64_t(RunDocument().animations[0]->framelist.size());
  return std::max(frames * kFrameSize * kFrameSize * 4, int64_t(sheet.width) * sheet.height * 4);
}

std::optional<double> PreviewExportPeakBytes(const char* self, const char* kind) {
  pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    execl(self, self, kPreviewExportFlag, kind, static_cast<char*>(nullptr));
    // Reached only when execl fails: _exit skips the exit handlers copied from the parent, and 127
    // makes the parent answer nothing.
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "the " << kind << " preview export failed\n";
    return std::nullopt;
  }
  return double(usage.ru_maxrss) * 1024;  // ru_maxrss is in KiB
}
