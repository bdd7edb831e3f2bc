// Start-up against a bare Qt window, present once the application shell is part of the build.
#pragma once

bool StartUpBenchAvailable();
