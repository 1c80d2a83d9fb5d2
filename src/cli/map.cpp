// map: the fullflash drawn as a PNG of cells, one per block of bytes, with
// the bytes of installed patches in their own colours and conflicts in red.

// std
#include <charconv>
#include <optional>

#include "app/patchcheckcommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/filewriter.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "interchange/pngwriter.h"
#include "patching/flashmap.h"
#include "patching/patchreport.h"

namespace pictavo::cli {

namespace {

// Used when --width is absent; it must agree with the default named in the help text below.
constexpr int kDefaultWidth = 1024;
constexpr int kLargestWidth = 16384;
// White fills the pixels past the last cell, when the cells do not fill the final row of the map.
constexpr Rgb kNoCell { 255, 255, 255 };

// Reads the width as a plain decimal number with std::from_chars, which skips no spaces and takes
// no plus sign. The text is a view of the argument, so nothing is converted unless the whole of it
// is digits in range.
int MapWidth(const Arguments& args)
{
    const auto text = args.value("--width");
    if (!text)
        return kDefaultWidth;
    int width = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), width);
    // All of the text must be consumed: "512px" parses as 512 but stops at the p and is refused.
    // An empty value and a number too large for int come back as errors, 0 fails the lower bound,
    // and 16384 is still accepted.
    if (error != std::errc() || end != text->data() + text->size() || width < 1 || width > kLargestWidth)
        throw UsageError { "--width W must be a number of pixels from 1 to " + std::to_string(kLargestWidth) };
    return width;
}

// Writes the cells row by row as three bytes each, red, green, blue. The loop runs over width
// times height rather than over the cells, so the rows always hold as many bytes as the size in
// the header promises.
PngRows MapPixels(const FlashMap& map)
{
    PngRows rows { map.width, map.height, false, {} };
    // The factors are widened before they are multiplied. A map of 1024 x 512 cells reserves
    // 1,572,864 bytes.
    rows.bytes.reserve(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height) * 3);
    const std::size_t cells = static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height);
    for (std::size_t c = 0; c < cells; ++c) {
        // The cell list may be shorter than the rectangle: with width 4, height 3 and 10 cells,
        // positions 10 and 11 take kNoCell instead of reading past the end.
        const Rgb colour = c < map.cells.size() ? MapColour(map.cells[c]) : kNoCell;
        rows.bytes.insert(rows.bytes.end(), { colour.red, colour.green, colour.blue });
    }
    return rows;
}

// Joins two hex digits for each part, so (16, 0, 32) becomes #100020, the #RRGGBB form the help
// text promises.
std::string ColourText(const Rgb& colour)
{
    std::string text(1, '#');
    for (const std::uint8_t part : { colour.red, colour.green, colour.blue })
        text += HexText(part, 2);
    return text;
}

// Builds one sample cell per colour and asks MapColour for it, the same function that colours the
// pixels, so legend and picture cannot drift apart. With two patches it prints the size line and
// then seven colour lines: four fixed kinds, two patches and the conflicts.
void PrintLegend(const FlashMap& map, std::span<const MapPatch> patches, std::ostream& out)
{
    out << "1 cell = " << map.blockSize << " bytes, " << map.width << " x " << map.height << " cells\n";
    std::vector<MapCell> kinds
        = { { MapKind::PictureData, 0 }, { MapKind::Table, 0 }, { MapKind::Erased, 0 }, { MapKind::Other, 0 } };
    // The number stored in the cell is the patch's place in patches, the numbering RunMap also
    // uses when it fills in their byte ranges.
    for (std::size_t patch = 0; patch < patches.size(); ++patch)
        kinds.push_back({ MapKind::Patch, static_cast<int>(patch) });
    if (!patches.empty())
        kinds.push_back({ MapKind::Conflict, 0 });
    for (const MapCell& kind : kinds)
        out << ColourText(MapColour(kind)) << ' ' << MapKindName(kind, patches) << '\n';
}

// The output name and the width are checked before the fullflash is opened, so a usage error costs
// no file reading. The picture is then encoded completely in memory, and the legend is printed
// only once the file is written.
CommandResult RunMap(Context& context)
{
    const std::string out = RequiredValue(context.args, "-o", "MAP.png");
    const int width = MapWidth(context.args);
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    Program& program = context.program;
    const std::vector<std::string> installed = context.args.all("--installed");
    std::optional<PatchSetReport> report;
    if (!installed.empty()) {
        // A missing report stops the command, but problems inside a report do not: they are
        // printed on stderr and the map is still drawn, with the conflicting bytes marked.
        report = CheckPatchFiles(program, installed, PatchDirection::Apply);
        if (!report)
            return CommandResult::stopped();
        for (const std::string& line : ProblemLines(report->names, report->check))
            context.err << line << '\n';
    }
    // These lists stay empty without --installed, and the map then has neither patch colours nor
    // conflicts.
    std::vector<MapPatch> patches;
    std::vector<ByteRange> conflicts;
    std::optional<ByteSource> state;
    if (report) {
        // Every name gets an entry before the ranges are filled in, so a patch that has no ranges
        // still keeps its number and its legend line.
        for (const std::string& name : report->names)
            patches.push_back({ name, {} });
        for (auto& [patch, ranges] : report->check.patched.rangesByPatch())
            patches[static_cast<std::size_t>(patch)].bytes = std::move(ranges);
        // Only a problem that names another patch through by counts as a conflict; the others
        // appear on stderr alone.
        for (const SetProblem& problem : report->check.problems)
            if (problem.by)
                conflicts.push_back(problem.bytes);
        // The patched bytes are held in the outer variable because MakeFlashMap is handed a
        // pointer to them after this block has ended.
        state = report->check.patched.copy();
    }
    // Without a report the opened fullflash itself is drawn; with one, the state the patches
    // leave.
    const FlashMap map = MakeFlashMap({ state ? &*state : &*program.flash.file, patches, conflicts, width });
    Bytes png;
    // Encoding into memory first means that a failure here leaves a file already at OUT untouched.
    if (!PngEncoder().encode(MapPixels(map), png)) {
        program.showWriteFailure(TextPath(out));
        return CommandResult::stopped();
    }
    if (KeptWithoutForce(context, out))
        return CommandResult::cancelled();
    // The patch files were read by this command, so they join the program's own protected inputs
    // in the list given to WriteFileSafely.
    std::vector<FileIdentity> inputs = program.protectedInputs();
    if (report)
        inputs.insert(inputs.end(), report->patchFiles.begin(), report->patchFiles.end());
    // Any status but Written is a failure, and the command then ends without printing a legend.
    if (WriteFileSafely(TextPath(out), png, inputs) != WriteStatus::Written) {
        program.showWriteFailure(TextPath(out));
        return CommandResult::stopped();
    }
    PrintLegend(map, patches, context.out);
    CommandResult result;
    result.written.push_back(TextPath(out));
    return result;
}

} // namespace

Command MapCommand()
{
    return { "map", "map FLASH [--installed P]... -o MAP.png [--width W]",
        "Draws the fullflash FLASH as the window's Map tab does, into the PNG file MAP.png: one cell per block of "
        "bytes, the block size (a power of two, at least 16 bytes) chosen so that the map is W cells wide (default "
        "1024) and at most as high, one pixel a cell. The picture table, picture data, erased flash and other data "
        "have colours of their own; with --installed (repeatable) FLASH is drawn as the patches P, checked as "
        "check-patch checks them, leave it, the bytes each one writes in its own colour and the bytes of lines "
        "that conflict with an earlier patch in red (their problems on stderr). Prints the block size and the "
        "legend: one line per colour, as #RRGGBB and what it stands for.",
        { "-o", "--width", "--installed" }, 1, 1, RunMap };
}

} // namespace pictavo::cli
