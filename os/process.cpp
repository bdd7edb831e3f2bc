/*
 * Asks isatty about standard error; a failure counts as no terminal.
 */
#include "os/process.h"

#include <unistd.h>

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}
