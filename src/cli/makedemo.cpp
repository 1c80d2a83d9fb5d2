// make-demo: a fullflash to try the program on.

// std
#include <map>

#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "demo/demoflash.h"
#include "foundations/pathtext.h"

namespace pictavo::cli {

namespace {

// The lookup is exact and case sensitive, so "sgold" matches and "SGold" throws UsageError.
// Without --platform the name falls back to "sgold".
FlashKind PlatformArgument(const Arguments& args)
{
    static const std::map<std::string, FlashKind> kinds
        = { { "sgold", FlashKind::SGold }, { "newsgold", FlashKind::NewSGold }, { "e71", FlashKind::E71 } };
    const std::string name = args.value("--platform").value_or("sgold");
    const auto found = kinds.find(name);
    if (found == kinds.end())
        throw UsageError { "unknown platform: " + name + " (sgold, newsgold or e71)" };
    return found->second;
}

// The platform is parsed first, so an unknown name throws before OUT is looked at or the image is
// built. positional[0] is read without a check, which relies on the one positional argument the
// command declares.
CommandResult RunMakeDemo(Context& context)
{
    const FlashKind kind = PlatformArgument(context.args);
    const std::string& path = context.args.positional[0];
    // This comes before MakeDemoFlash, so a file that is kept costs no image build and ends the
    // command as cancelled rather than stopped.
    if (KeptWithoutForce(context, path))
        return CommandResult::cancelled();
    if (!context.program.writeFile(TextPath(path), MakeDemoFlash(kind).image))
        return CommandResult::stopped();
    CommandResult result;
    result.written.push_back(TextPath(path));
    return result;
}

} // namespace

Command MakeDemoCommand()
{
    return { "make-demo", "make-demo OUT [--platform sgold|newsgold|e71]",
        "Writes a synthetic fullflash to OUT (default platform sgold): an identity block, a "
        "picture index table of pictures of every stored kind drawn by the program, embedded "
        "PNG, GIF and XML files, and erased free flash.",
        { "--platform" }, 1, 1, RunMakeDemo, 0 };
}

} // namespace pictavo::cli
