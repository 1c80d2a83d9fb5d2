/*
 * Supplies the fixed key lists of the language file, the built-in English texts and the wording of
 * common dialog titles and messages. A lookup goes first to the texts set on the Catalogue object,
 * then to the built-in table, and ends in an empty string. The composing functions keep no state:
 * they fetch their fragments through that lookup on every call, so a text set later shows up in
 * the next message built. Word order and punctuation are fixed here in code, and a language file
 * can replace only the fragments.
 */
#include "settings/catalogue.h"

namespace pictavo {

namespace {
// Keys listed here and the built-in table below are kept in step by hand: every key in this list
// has an English text there except str_Locale, whose lookup gives an empty string until one is
// set. Catalogue::text does not consult this list, so leaving a new key out of it does not stop
// the lookup but does keep the key from callers of MessageKeys.
constexpr const char* kMessageKeys[] = {
    "str_UNKfile",
    "str_Succes",
    "str_PlSel",
    "str_CmpgpfF",
    "str_SalCh",
    "str_CntCmp",
    "str_LarPic",
    "str_mModel",
    "str_firmW",
    "str_lngPa",
    "str_platf",
    "str_manuf",
    "str_RegExt",
    "str_fnExi",
    "str_tnx",
    "str_faExi",
    "str_fChan",
    "str_4save",
    "str_4open",
    "str_cFold",
    "str_all",
    "str_Def",
    "str_RpitLarge",
    "str_MultFFound",
    "str_NoPix",
    "str_CantWr",
    "str_CantRd",
    "str_PtchChk",
    "str_CutShort",
    "str_NoMem",
    "str_Patches",
    "str_Reinst",
    "str_EntDiff",
    "str_NoDiff",
    "str_Bytes",
    "str_SizeDiff",
    "str_MapCell",
    "str_MapPit",
    "str_MapData",
    "str_MapFree",
    "str_MapOther",
    "str_MapConfl",
    "str_MapSel",
    "str_NotNow",
    "str_NoPatch",
    "str_LeftOut",
    "str_Overlap",
    // Optional: the locale whose translations the toolkit's own dialogs use
    // ("ru"); a file without it keeps the earlier one, as every key does.
    "str_Locale",
    "str_AbtTxt",
    "str_Licence",
    "str_TnxWho",
    "str_DontAsk",
    "str_EntryOf",
    "str_PendQ",
    "str_Discard",
    "str_ExpStop",
    "str_Matches",
    "str_NoMatch",
    "str_NotFF",
    "str_NoIdent",
    "str_VrdOk",
    "str_VrdNo",
    "str_RpEntry",
    "str_RpNoEntry",
    "str_RpType",
    "str_RpDataAt",
    "str_RpDecodes",
    "str_RpNoDecode",
    "str_RpPngAt",
    "str_RpBytes",
    "str_RpLine1",
    "str_RpLineN",
    "str_RpByte1",
    "str_RpByteN",
    "str_RpRefused",
    "str_RpProb1",
    "str_RpProbN",
    "str_FltBin",
    "str_FltPic",
    "str_FltVkp",
    "str_FltGpn",
    "str_FltAll",
    "str_FltLng",
    "str_FltNcv",
    "str_FltPng",
    "str_FltBmp",
    "str_FltGpf",
    "str_NoSupGpf",
    "str_Occup",
    "str_NoFree",
    "str_NotPng",
    "str_TooLrg",
    "str_BlkSkip",
    "str_1bitGpf",
    "str_PngPic",
    "str_RpAtLine",
    "str_RpChgd",
    "str_Bit",
    "str_Compr",
    "str_Uncompr",
};

// The English texts, for a language file that lacks a key (an older one, or
// one made by hand): every message still says what happened.
const std::map<std::string, std::string> kBuiltInTexts {
    { "str_all", "all" },
    { "str_Def", "as &Default" },
    { "str_PlSel", "Select" },
    { "str_4open", "to open" },
    { "str_4save", "to save" },
    { "str_cFold", "folder" },
    { "str_UNKfile", "Unknown file format" },
    { "str_Succes", "Done successfully" },
    { "str_CmpgpfF", "Compress GPF" },
    { "str_SalCh", "Save all channels (with alpha)" },
    { "str_CntCmp", "can't be saved in this form" },
    { "str_LarPic", "The picture is too large" },
    { "str_mModel", "Model" },
    { "str_firmW", "Firmware" },
    { "str_lngPa", "Language pack" },
    { "str_platf", "Platform" },
    { "str_manuf", "Manufacturer" },
    { "str_RegExt", "Open .gpf and .gpf2 files with Pictavo" },
    { "str_fnExi", "File not found" },
    { "str_tnx", "Thanks to" },
    { "str_faExi", "File already exists" },
    { "str_fChan", "Replace it" },
    { "str_RpitLarge", "The rebuilt pictures do not fit into the old picture area!" },
    { "str_MultFFound", "Several files were given; they are opened one after another." },
    { "str_NoPix", "The picture has no width or no height" },
    { "str_CutShort", "The file is cut short" },
    { "str_CantWr", "Can't write" },
    { "str_CantRd", "Can't read" },
    { "str_PtchChk",
        "The patch just written failed its own check, so it was removed. This is a fault of Pictavo; please report "
        "it" },
    { "str_NoMem", "Not enough memory to open" },
    { "str_LeftOut", "Rows left out (they cannot be shown, or do not fit this form)" },
    { "str_Overlap", "This change would write bytes that an earlier change of the same patch writes" },
    { "str_NotNow", "This command is not available now" },
    { "str_NoPatch", "Nothing to patch: no picture is replaced and no PNG is changed" },
    { "str_Patches", "patches" },
    { "str_Reinst", "Install the patches this fullflash had again" },
    { "str_EntDiff", "entries differ" },
    { "str_NoDiff", "no byte differs" },
    { "str_Bytes", "bytes" },
    { "str_SizeDiff", "The two fullflashes differ in size" },
    { "str_MapCell", "one cell" },
    { "str_MapPit", "picture table" },
    { "str_MapData", "picture data" },
    { "str_MapFree", "erased flash" },
    { "str_MapOther", "other data" },
    { "str_MapConfl", "conflict" },
    { "str_MapSel", "selected entry" },
    { "str_AbtTxt",
        "Views, exports and replaces the pictures in the firmware of Siemens S-Gold and New-SGold phones, and writes "
        "the patches that put new pictures on the phone" },
    { "str_Licence", "Free software under the MIT licence, (c) 2026 the Pictavo developers" },
    { "str_TnxWho",
        "everyone in the Siemens modding community who took the firmware apart, wrote the patchers and tested on their "
        "phones" },
    { "str_DontAsk", "&Don't ask again" },
    { "str_EntryOf", "Entry %1 of %2" },
    { "str_PendQ", "The replaced pictures and changed PNGs are in no patch yet. Save them as a patch" },
    { "str_Discard", "&Discard" },
    { "str_ExpStop", "Stopped after %1 of %2 entries; the files written so far stay in" },
    { "str_Matches", "%1 of %2" },
    { "str_NoMatch", "No entry matches" },
    { "str_NotFF", "Not a fullflash" },
    { "str_NoIdent", "This file does not look like a fullflash: it holds no phone identity" },
    { "str_VrdOk", "The patches apply to this fullflash" },
    { "str_VrdNo", "The patches do not apply to this fullflash" },
    { "str_RpEntry", "entry" },
    { "str_RpNoEntry", "no entry" },
    { "str_RpType", "type" },
    { "str_RpDataAt", "data at" },
    { "str_RpDecodes", "decodes" },
    { "str_RpNoDecode", "does not decode" },
    { "str_RpPngAt", "PNG at" },
    { "str_RpBytes", "bytes" },
    { "str_RpLine1", "%1 line applies" },
    { "str_RpLineN", "%1 lines apply" },
    { "str_RpByte1", "%1 byte changes" },
    { "str_RpByteN", "%1 bytes change" },
    { "str_RpRefused", "refused (%1)" },
    { "str_RpProb1", "%1 problem" },
    { "str_RpProbN", "%1 problems" },
    { "str_FltBin", "FullFlash files" },
    { "str_FltPic", "Graphic files" },
    { "str_FltVkp", "ViKlay Patch File" },
    { "str_FltGpn", "Graphic Patch N" },
    { "str_FltAll", "All files" },
    { "str_FltLng", "Pictavo Language File" },
    { "str_FltNcv", "nConvert File" },
    { "str_FltPng", "Portable Network Graphic files" },
    { "str_FltBmp", "Bitmap File" },
    { "str_FltGpf", "Graphic Patch Files" },
    { "str_NoSupGpf", "Not Supported GPF" },
    { "str_Occup", "error was occupated" },
    { "str_NoFree", "Can't find free memory in fullflash" },
    { "str_NotPng", "This is not PNG" },
    { "str_TooLrg", "Too large size" },
    { "str_BlkSkip", "block skipped" },
    { "str_1bitGpf", "1bit GPF" },
    { "str_PngPic", "PNG Picture" },
    { "str_RpAtLine", "line" },
    { "str_RpChgd", "changed them" },
    { "str_Bit", "bit" },
    { "str_Compr", "compressed" },
    { "str_Uncompr", "uncompressed" },
};

// The cap_ keys, str_AdZ and str_HfN have no entry in the built-in table, so looking one up
// through Catalogue::text gives an empty string unless it was set. str_PlSel, str_CmpgpfF and
// str_Def do have one, being message keys as well.
constexpr const char* kCaptionKeys[] = {
    "cap_FFinfo",
    "cap_TrCh",
    "cap_mnFileR",
    "cap_mnFileOp",
    "cap_mnFileEx",
    "cap_mnFileCl",
    "cap_tStr1tab1",
    "cap_mnView",
    "cap_mnTools",
    "cap_mnTExtrFgrP",
    "cap_mnTExtrFGPN",
    "cap_mnTsf",
    "cap_mnFFlash",
    "cap_mnPPcP",
    "cap_mnFbPIT",
    "cap_mnFrPIT",
    "cap_mnSaPa",
    "cap_mnChkP",
    "cap_mnSett",
    "cap_mnHelp",
    "cap_mnHAbout",
    "cap_mnLoad",
    "cap_mnLods",
    "cap_mnSBMP",
    "cap_mnSGPF",
    "cap_mnSPNG",
    "cap_mnSChnls",
    "cap_mnLChnls",
    "str_PlSel",
    "str_CmpgpfF",
    "str_Def",
    "str_AdZ",
    "str_HfN",
    "cap_Browse",
    "cap_btnApl",
    "cap_btnCan",
    "cap_Chnls",
    "cap_Rmbr",
    // Newer than the shipped files of the first versions: the built-in
    // captions stand until a file names them.
    "cap_Discard",
    "cap_ShowOrig",
    "cap_Thumbs",
    "cap_Filter",
    "cap_mnAllGPF",
    "cap_mnAllBMP",
    "cap_LngBrowse",
    "cap_CmpGpf",
    "cap_mnInst",
    "cap_mnInsP",
    "cap_mnCmp",
    "cap_SaveDiff",
    "cap_Rebase",
    "cap_Map",
    "cap_Add",
    "cap_Remove",
    "cap_Up",
    "cap_Down",
    "cap_mnFit",
    "cap_Find",
    "cap_mnEdit",
    "cap_mnUndo",
    "cap_mnRedo",
};

// Catalogue::text returns a reference, so its "nothing found" result needs an object that outlives
// the call; a temporary string would leave the caller with a dangling reference.
const std::string kEmpty;
// Separates a message from the path beside it. It is a single char, so the operand to its left
// must already be a std::string: added to a bare literal it would shift a pointer instead of
// appending.
constexpr char CR = '\r';
} // namespace

// The span views the static array and copies nothing, so it stays valid for the whole run, and its
// length follows the array when keys are added.
std::span<const char* const> MessageKeys()
{
    return kMessageKeys;
}

std::span<const char* const> CaptionKeys()
{
    return kCaptionKeys;
}

// Returns a reference to the stored string, not a copy. One that points into texts_ lives no
// longer than the catalogue, and its content changes when the same key is set again.
const std::string& Catalogue::text(const std::string& key) const
{
    const auto found = texts_.find(key);
    // Being present is what counts, not having content: a key set to an empty text returns that
    // empty text and does not fall back to English.
    if (found != texts_.end())
        return found->second;
    const auto builtIn = kBuiltInTexts.find(key);
    // Both branches are const std::string objects of static lifetime, so the conditional yields a
    // reference to one of them. A literal in place of kEmpty would make it a temporary.
    return builtIn == kBuiltInTexts.end() ? kEmpty : builtIn->second;
}

// With the built-in texts and a fileMenu of "File" this gives "Select File to open". The caption
// goes in exactly as passed, including any & it holds.
std::string OpenDialogTitle(const Catalogue& catalogue, const std::string& fileMenu)
{
    return catalogue.text("str_PlSel") + " " + fileMenu + " " + catalogue.text("str_4open");
}

// Differs from the open title only in its last fragment: "Select File to save" for the same
// caption. A new str_PlSel text changes all three dialog titles.
std::string SaveDialogTitle(const Catalogue& catalogue, const std::string& fileMenu)
{
    return catalogue.text("str_PlSel") + " " + fileMenu + " " + catalogue.text("str_4save");
}

// Takes the noun from the catalogue instead of a menu caption, which gives "Select folder to save"
// in English.
std::string FolderDialogTitle(const Catalogue& catalogue)
{
    return catalogue.text("str_PlSel") + " " + catalogue.text("str_cFold") + " " + catalogue.text("str_4save");
}

// The exclamation mark is added here, so the text under str_fnExi should not end in one. In
// English the result is "File not found!", then CR and the path.
std::string MissingFileMessage(const Catalogue& catalogue, const std::string& path)
{
    return catalogue.text("str_fnExi") + "!" + CR + path;
}

std::string UnreadablePictureMessage(const Catalogue& catalogue, const std::string& path)
{
    return catalogue.text("str_UNKfile") + "!" + CR + path;
}

// The members are filled in the order text, title. In English the text is the path, CR and
// "Replace it?", while the title is "File already exists!". Both punctuation marks come from here,
// not from the language file.
OverwriteQuestion OverwriteQuestionFor(const Catalogue& catalogue, const std::string& path)
{
    return { path + CR + catalogue.text("str_fChan") + "?", catalogue.text("str_faExi") + "!" };
}

// No punctuation is added in this message or the next three, so the fragment runs straight on to
// the path after the CR: "Can't write", then the file.
std::string CantWriteMessage(const Catalogue& catalogue, const std::string& path)
{
    return catalogue.text("str_CantWr") + CR + path;
}

std::string CantReadMessage(const Catalogue& catalogue, const std::string& path)
{
    return catalogue.text("str_CantRd") + CR + path;
}

std::string CutShortMessage(const Catalogue& catalogue, const std::string& path)
{
    return catalogue.text("str_CutShort") + CR + path;
}

// The fragment is worded to be completed by the path: "Not enough memory to open", then the file
// on the far side of the CR.
std::string NoMemoryMessage(const Catalogue& catalogue, const std::string& path)
{
    return catalogue.text("str_NoMem") + CR + path;
}

// Returns a copy, so the caller may keep it after the catalogue changes or is gone.
std::string SuccessMessage(const Catalogue& catalogue)
{
    return catalogue.text("str_Succes");
}

} // namespace pictavo
