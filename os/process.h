// What a command-line program asks of its process.
#pragma once

// Whether the standard error stream is a terminal (a person watching, not a log).
bool StandardErrorIsTerminal();
