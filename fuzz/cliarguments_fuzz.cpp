// Any words as the arguments of a pictavo-cli command (cut at each zero byte;
// the first byte picks the command): the parser must sort every word once,
// and the number and type-code readers must refuse what they cannot read.

// std
#include <cstdint>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "cli/commandtable.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo::cli;
    if (size == 0)
        return 0;
    const std::vector<Command>& commands = Commands();
    const Command& command = commands[data[0] % commands.size()];
    std::vector<std::string> words { "pictavo-cli", command.name };
    std::string word;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    words.push_back(word);
    std::vector<char*> argv;
    for (std::string& each : words)
        argv.push_back(each.data());
    Arguments args;
    std::string error;
    if (!ParseArguments(command, static_cast<int>(argv.size()), argv.data(), args, error))
        return 0;
    std::size_t sorted = args.positional.size() + args.flags.size();
    for (const auto& [option, values] : args.values)
        sorted += 2 * values.size();
    // Each word lands somewhere once; repeated flags and "--" are counted once.
    if (sorted > words.size() - 2)
        pictavo::fuzz::Fail();
    for (const std::string& value : args.all("--entry")) {
        try {
            if (ParseEntryNumber(value) < 0)
                pictavo::fuzz::Fail();
        } catch (const UsageError&) {
        }
    }
    for (const std::string& value : args.all("--type")) {
        try {
            const int code = ParseTypeCode(value);
            if (code < 0 || code > 0xFF)
                pictavo::fuzz::Fail();
            static_cast<void>(ParseEncodedTypeCode(value));
        } catch (const UsageError&) {
        }
    }
    return 0;
}
