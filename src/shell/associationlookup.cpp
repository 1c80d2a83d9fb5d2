#include "shell/associationlookup.h"

namespace pictavo {

namespace {
// The file-type name is read into a buffer of 128 characters with its
// terminating zero; a longer one fails as the registry fails it, with "more
// data".
constexpr std::size_t kFileTypeBufferSize = 128;
constexpr long kMoreData = 234;

ValueRead ReadFileTypeName(AssociationStore& store, const std::string& extension)
{
    ValueRead read = store.readValue(extension, "");
    if (read.data && read.data->size() >= kFileTypeBufferSize)
        return { std::nullopt, kMoreData };
    return read;
}
} // namespace

AssociationLookup LookUpAssociation(AssociationStore& store, const std::string& extension)
{
    if (!store.openKey(extension))
        return { "Unregistered file extension " + extension, std::nullopt };
    const ValueRead fileType = ReadFileTypeName(store, extension);
    if (!fileType.data)
        return { "", fileType.errorCode };
    const std::string commandKey = *fileType.data + "\\shell\\open\\command";
    const std::string notAssociated = "File type is not associated with a program.";
    if (!store.openKey(commandKey))
        return { notAssociated, std::nullopt };
    const ValueRead command = store.readValue(commandKey, "");
    return { command.data.value_or(notAssociated), std::nullopt };
}

} // namespace pictavo
