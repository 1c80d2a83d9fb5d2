#pragma once
// Whether a person watches the program's output.

namespace pictavo {

// True when standard error goes to a terminal rather than a file or a pipe.
[[nodiscard]] bool StandardErrorIsTerminal();

} // namespace pictavo
