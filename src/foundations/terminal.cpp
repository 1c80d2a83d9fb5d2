/*
 * Asks the system whether standard error is attached to a terminal.
 */
#include "foundations/terminal.h"

// std
#include <unistd.h>

namespace pictavo {

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) != 0;
}

} // namespace pictavo
