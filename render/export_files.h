// The names of the files an export writes, known before anything is drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/export_options.h"
#include "model/records.h"

// Every file an export of anims to path with options writes (see WriteSheet in
// render/export.h): sheets, atlases, Godot resources and previews, in the order written.
std::vector<std::string> ExportFilePaths(const std::vector<std::shared_ptr<TAnim>>& anims,
                                         const std::string& path, const TExportOptions& options);

// The atlas beside a PNG: path without a final ".png" (any case), then ".json".
std::string AtlasPathFor(const std::string& png);
