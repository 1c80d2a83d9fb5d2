#pragma once
// Which command opens files of an extension.

// std
#include <optional>
#include <string>

#include "shell/associationstore.h"

namespace pictavo {

struct AssociationLookup {
    // The command of the "open" verb, or a text that is no command when there
    // is none.
    std::string command;
    // The store's error code when the extension's file-type name could not
    // be read; the person is shown it.
    std::optional<long> readError;
};

[[nodiscard]] AssociationLookup LookUpAssociation(AssociationStore& store, const std::string& extension);

} // namespace pictavo
