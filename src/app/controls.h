/*
 * Keeps the fixed description of each control apart from its live state. kControlTable holds one
 * constant ControlSpec row per ControlId, and the id's number is the row's position, so SpecOf is
 * a plain array access. Controls holds a second array under the same numbers: its constructor
 * fills it from the table, and from then on setters and language captions change that array and
 * leave the table alone. Names and caption keys are text, so they are matched by searching the
 * rows. A new control needs an enumerator and a row at the same position, or the build stops at
 * the static_asserts.
 */
#pragma once
// Every control whose caption, check mark, enabled or visible state the
// program changes: the main window with its menus and pop-ups, the Settings
// dialog and the Channels dialog. One table says what each control is (its
// name in the window and the files, its caption and where it stands); the
// window builds its menus from it, the language files caption it, and the
// commands and tests address each control by its ControlId.

// std
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/catalogue.h"

namespace pictavo {

// The numbers are positions, in kControlTable and in the state array of Controls, so no enumerator
// may be given a value of its own. Moving one means moving its table row as well. Inserting one
// shifts the numbers of those after it, so what has to last beyond one build should use the row's
// name and not the number. One byte leaves room for 256 values, None among them.
enum class ControlId : std::uint8_t {
    MainWindow,
    PictureFrame,
    // Takes its caption from the same key, cap_TrCh, as TransparencySetting in the Settings
    // dialog, so one language line labels both. Their check marks are two separate states that
    // both start set; changing one here does not change the other.
    TransparencyBox,
    PictureArea,
    FullflashInfoFrame,
    // Has no caption key, unlike the frame before it, so a language file relabels the frame and
    // leaves this text as it is. Code that puts words into this label has to renew them itself
    // after a language change.
    FullflashInfo,
    // The tabs are separate controls with a name and a key each, although the names share the
    // beginning TabStrip1. ControlNamed compares whole names, so "TabStrip1" finds this tab and
    // not one of its neighbours.
    PicturesTab,
    PictureList,
    ThumbnailsTab,
    MapTab,
    FilterBox,
    // The table order is the menu order, so the recent files, whose rows follow FileExit, stand
    // below the Exit entry.
    FileMenu,
    FileOpen,
    FileClose,
    FileExit,
    // The three recent-file entries start hidden with an empty caption and have no caption key, so
    // language files pass them by. The separator belongs to this first row; entries 2 and 3 have
    // none, which keeps the three together as one group. Fill them from 1 upwards, as a visible
    // entry 2 under a hidden entry 1 would stand without the row that carries the separator.
    // RecentFileControl gives the id for a number.
    RecentFile1,
    RecentFile2,
    RecentFile3,
    EditMenu,
    // Shares its caption key and its availability with ListUndo in the list's pop-up. The shortcut
    // Ctrl+Z stands in this row alone, so that one key combination does not belong to two entries;
    // EditRedo and ListRedo are split the same way.
    EditUndo,
    EditRedo,
    ViewMenu,
    // The three colour toggles start checked and ViewAlpha starts unchecked. None of the four has
    // a caption key, so their letters stay the same in every language.
    ViewRed,
    ViewGreen,
    ViewBlue,
    ViewAlpha,
    // The scales X1 to X4 and ViewFit are five independent check marks, of which this one starts
    // set. Controls knows nothing of a group: setChecked on ViewX2 leaves the mark of ViewX1
    // standing, so code that switches the scale has to clear the old mark too.
    ViewX1,
    ViewX2,
    ViewX3,
    ViewX4,
    ViewFit,
    ViewShowOriginal,
    ToolsMenu,
    // Its key cap_mnTExtrFgrP also captions PatchPopupExtract, so both entries change together
    // when a language file is read.
    ExtractFromGraphPatch,
    ExtractFromGpn,
    // The three extract entries share the key cap_mnTsf and differ in their patterns, which add
    // the file type with its keyboard letter. With "Find" as the key's text and "all" as the word
    // str_all, this one reads "Find G&IF (all)" and the next "Find P&NG (all)". The built-in
    // captions are written out separately and carry no "(all)".
    ExtractGifs,
    ExtractPngs,
    ExtractXmls,
    CheckPatch,
    // The menu as a whole needs an open fullflash, and entries inside it can need more, such as
    // SaveDifference, which needs a comparison. The two conditions are kept in separate rows, so
    // an entry's own condition must still be complete when its command can be reached by a
    // shortcut, as SavePatch can by Ctrl+S.
    FullflashMenu,
    ChangePng,
    BuckUpPit,
    RebuildPit,
    // ListSavePatch is the same command in the list's pop-up, with the same key and availability
    // but no shortcut. A change to the condition of one belongs in the other row as well.
    SavePatch,
    InstalledPatches,
    CompareWith,
    SaveDifference,
    // Stands on the menu bar without entries of its own, hence the kind BarEntry, and no row names
    // it as parent. Its key cap_mnSett also gives the Settings dialog its title, there without the
    // keyboard letter.
    SettingsMenu,
    HelpMenu,
    HelpReadMe,
    HelpAbout,
    // The three pop-ups start with visible false, as they are not part of the menu bar. Their
    // built-in captions are plain labels without a caption key, so no language file changes them.
    ListPopup,
    // A sub-menu is both child and parent: this row stands in ListPopup, and the four bit depths
    // name it as their parent. Each of the four repeats its availability, because a row does not
    // inherit anything from its parent.
    LoadPicture,
    LoadPicture1bit,
    LoadPicture8bit,
    // The keyboard letter is the 6, written "1&6 bit", because the 1 already belongs to the 1 bit
    // entry of the same sub-menu. The other 16 bit entries follow the same rule.
    LoadPicture16bit,
    LoadPicture24bit,
    // Mirrors the LoadPicture sub-menu with the availability LoadPictures, so the two can be
    // usable at different times. A bit depth added to one needs its own id and row here as well.
    LoadPictures,
    LoadPictures1bit,
    LoadPictures8bit,
    LoadPictures16bit,
    LoadPictures24bit,
    DiscardReplacement,
    ListSaveAsGpf,
    // The plural entries have keys of their own and add the word through {all}: with the text
    // "Save GPF" and the word "all" the pattern "{value}{all}" gives "Save GPF (all)". The space
    // and the brackets come from the code, so the language file holds the bare word.
    ListSaveAsGpfs,
    ListSaveAsBmp,
    ListSaveAsBmps,
    ListSaveAsPng,
    ListSavePatch,
    ListUndo,
    ListRedo,
    PicturePopup,
    PictureSaveAsBmp,
    PictureSaveAsPng,
    // Shares the key cap_mnSGPF with ListSaveAsGpf but is a sub-menu with four bit depths, while
    // the list's version is a plain entry. Code that handles both must not expect the same kind
    // from them.
    PictureSaveAsGpf,
    PictureSaveAsGpf1bit,
    PictureSaveAsGpf8bit,
    PictureSaveAsGpf16bit,
    PictureSaveAsGpf24bit,
    SaveChannels,
    LoadChannels,
    // Checking and installing need an open fullflash, while PatchPopupExtract is available without
    // one and is set off by a separator. So this pop-up has something to offer even before a
    // fullflash is opened.
    PatchPopup,
    PatchPopupCheck,
    PatchPopupInstall,
    PatchPopupExtract,
    // The title comes from the menu entry's key with the pattern {plain}, which turns "&Settings"
    // into "Settings". With {value} the "&" would stay in the title text.
    SettingsDialog,
    // This frame and LanguageFrame share the key str_PlSel. One pattern ends in the fixed program
    // name and the other in {language}, so the text "Select" gives "Select nConvert.exe" here and
    // "Select" with the language's name there.
    ConverterFrame,
    // Holds text that is data and not a label, as LanguageName does. Neither has a caption key, so
    // reading a language file cannot overwrite what stands in them.
    ConverterPath,
    ConverterBrowse,
    LanguageFrame,
    LanguageName,
    LanguageBrowse,
    TransparencySetting,
    CompressGpfSetting,
    // Keys that begin with str_ can caption controls too: str_Def here, str_AdZ and str_HfN in the
    // next two rows, and str_PlSel in the frames. A language file's reader therefore has to pass
    // such lines to applyLanguageCaption and not just those beginning with cap_.
    DefaultGpf2Setting,
    // Starts checked, unlike the other file-name and GPF boxes of this dialog. The check mark is
    // what holds until settings are put into the box.
    ZeroFilenameSetting,
    HexFilenameSetting,
    SettingsOk,
    // The one control whose built-in state is disabled. Its availability is nevertheless Always,
    // so code that derives enabled from the availability alone would switch it on and lose this
    // start state.
    SettingsApply,
    SettingsCancel,
    ChannelsDialog,
    // The channel boxes start unchecked, all four of them, whereas the colour toggles of the View
    // menu start checked. The two groups look alike but have separate ids and states.
    ChannelRed,
    ChannelGreen,
    ChannelBlue,
    ChannelAlpha,
    ChannelsRemember,
    ChannelsOk,
    // Takes its title from the key of the InstalledPatches menu entry, again through {plain}. The
    // dots at the end remain, since PlainCaption removes nothing but the letter marks.
    InstalledDialog,
    InstalledList,
    InstalledAdd,
    InstalledRemove,
    InstalledUp,
    InstalledDown,
    InstalledOk,
    // Shares the key cap_btnCan with SettingsCancel, so one language line labels both Cancel
    // buttons.
    InstalledCancel,
    // Has the kind Field but no dialog as parent, so a search for the children of a dialog does
    // not find it. It is also the one Field row that depends on an open fullflash.
    MovePictures,
    ReportFind,
    // Must stay last, because its number is the count of the controls before it. It has no table
    // row and no state, so it may be compared with a parent but not passed to SpecOf or used as an
    // index into Controls. A walk from a control up through its parents ends here:
    // LoadPicture1bit, LoadPicture, ListPopup, None.
    None, // no control: the parent of what stands on its own
};

// MainWindow is 0 and the enumerators count up without gaps, so the number of None is the number
// of controls: 117 as the list stands. It sizes the state array and is checked against the table,
// so adding a control needs no constant changed by hand.
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::None);

// Tells the kind of thing a row describes, independent of where it stands: the parent gives the
// place. Kinds do not limit the state either, since each control has the same four state members
// whatever its kind.
enum class ControlKind : std::uint8_t {
    Window,
    Widget, // a label, a tab, a box of the main window
    // LoadPicture, LoadPictures and PictureSaveAsGpf are the sub-menus, recognisable by a parent
    // other than None. The menus of the bar have None there.
    Menu, // a menu of the menu bar, or a sub-menu
    Entry, // a menu or pop-up entry
    // In the table these rows all stand in the View menu. Check boxes outside menus are Widget or
    // Field instead, so a search for Toggle does not find everything that can be checked.
    Toggle, // an entry with a check mark
    BarEntry, // an entry that stands on the menu bar itself
    Popup, // a pop-up menu
    Dialog,
    Field, // a dialog's box, button or frame
};

// What an entry needs of the program state to be used; the program state
// decides (see EntryStates).
enum class Availability : std::uint8_t {
    // Places no condition on the program state, but it does not make a control visible: the
    // recent-file entries have it and start hidden.
    Always,
    // Used by whole menus, single entries and the MovePictures field alike, so code that applies
    // availabilities has to look at all rows and not at the menu entries alone.
    FullflashOpen,
    // Carried by the sub-menu and by each of its bit depths, so that the parent and its children
    // change together.
    LoadPicture,
    LoadPictures,
    ChangePng,
    TableFiles, // BuckUp PIT, Rebuild PIT
    SavePatch,
    DiscardReplacement,
    Undo,
    Redo,
    Comparing, // a second fullflash is compared with the open one
};

// The live side of a control, one per ControlId inside Controls. It owns its caption as a string
// because language files and commands replace it, while the table's caption is a fixed literal.
struct ControlState {
    std::string caption; // a text box's text, a label's text
    bool enabled = true;
    bool visible = true;
    // Present for every control; for one without a check mark it simply stays false unless
    // somebody sets it.
    bool checked = false;
};

// The flags of ControlState without the caption, which ControlSpec holds as a literal. Plain flags
// and pointers let the whole table be a compile-time constant, which the static_asserts need. A
// flag added to ControlState has to be added here and copied in the Controls constructor too, or
// it starts with its default.
struct BuiltInState {
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};

// One table row. The rows are filled by position, so the order of these members is the order of
// the columns, and neighbours of the same type, such as name and caption key, can be swapped
// without a compile error. The texts are string literals and live as long as the program, so
// pointers to them may be kept.
struct ControlSpec {
    // ControlNamed looks for this text exactly, upper and lower case included, and takes the first
    // match. Names therefore have to be unique, unlike caption keys. Changing one cuts the link to
    // files that use the old name.
    const char* name; // the window's object name
    // May occur in several rows; one language line then captions them all, each by its own
    // pattern. A row without a key has no pattern either, and a row with a key must have one, as
    // the caption is built from it.
    const char* captionKey; // the language file's key; nullptr: the caption comes from elsewhere
    // How the caption is made from that key's text: {value} is the text,
    // {plain} the text without its keyboard letter, {all} the " (all)" word,
    // {language} the language file's name.
    const char* captionPattern;
    // Must not be null, because the Controls constructor makes a string from it. Controls without
    // a text of their own have "" here. It also remains in use when a language file lacks the key.
    const char* caption; // built in, before any language file
    // Written as text and not translated: language files change the caption alone. Commands that
    // appear in two places have it in just one row.
    const char* shortcut; // "Ctrl+O"; nullptr: none
    // Must equal the row's position in the table; the second static_assert checks this. It lets a
    // loop over the rows reach the state of each control.
    ControlId id;
    // Names the nearest container, which may itself be a sub-menu, and None for what stands on its
    // own. It gives the place only; enabled and visible flags are not passed down through it.
    ControlId parent; // the menu, pop-up or dialog it stands in
    ControlKind kind;
    // Separate from the built-in enabled flag: EditUndo needs Undo but starts with enabled true.
    // The flag is thus no answer to whether a command can be used until the availability has been
    // applied to the state.
    Availability availability;
    // Copied into Controls when it is constructed and not consulted by it afterwards, so later
    // changes to a control do not show here.
    BuiltInState initial;
    // Belongs to the entry below the line, so moving an entry within its menu takes the line
    // along. Check the neighbours when the first entry of a group is moved or removed.
    bool separatorBefore; // in its menu
};

// In the order the menus show their entries. Columns: name, caption key,
// caption pattern, built-in caption, shortcut, id, parent, kind, availability,
// built-in state { enabled, visible, checked }, separator before.
// clang-format off
inline constexpr ControlSpec kControlTable[] = {
    { "Form1", nullptr, nullptr, "Pictavo v1.3", nullptr, ControlId::MainWindow, ControlId::None, ControlKind::Window, Availability::Always, { true, true, false }, false },
    { "PICframe", nullptr, nullptr, "", nullptr, ControlId::PictureFrame, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "TransCheck", "cap_TrCh", "{value}", "t&ransparency", nullptr, ControlId::TransparencyBox, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, true }, false },
    { "Picture1", nullptr, nullptr, "", nullptr, ControlId::PictureArea, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "FFinfo", "cap_FFinfo", "{value}", "Fullflash info", nullptr, ControlId::FullflashInfoFrame, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "FFinfol", nullptr, nullptr, "", nullptr, ControlId::FullflashInfo, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "TabStrip1", "cap_tStr1tab1", "{value}", "Pictures", nullptr, ControlId::PicturesTab, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "ListView1", nullptr, nullptr, "", nullptr, ControlId::PictureList, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "TabStrip1_Thumbs", "cap_Thumbs", "{value}", "Thumbnails", nullptr, ControlId::ThumbnailsTab, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "TabStrip1_Map", "cap_Map", "{value}", "Map", nullptr, ControlId::MapTab, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "FilterBox", "cap_Filter", "{value}", "Filter: number, 32x32, type, replaced", nullptr, ControlId::FilterBox, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
    { "mnu_File", "cap_mnFileR", "{value}", "&File", nullptr, ControlId::FileMenu, ControlId::None, ControlKind::Menu, Availability::Always, { true, true, false }, false },
    { "mnu_FileOpen", "cap_mnFileOp", "{value}", "&Open", "Ctrl+O", ControlId::FileOpen, ControlId::FileMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_FileClose", "cap_mnFileCl", "{value}", "&Close", "Ctrl+W", ControlId::FileClose, ControlId::FileMenu, ControlKind::Entry, Availability::FullflashOpen, { true, true, false }, false },
    { "mnu_FileExit", "cap_mnFileEx", "{value}", "E&xit", "Ctrl+Q", ControlId::FileExit, ControlId::FileMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_File_MRU(1)", nullptr, nullptr, "", nullptr, ControlId::RecentFile1, ControlId::FileMenu, ControlKind::Entry, Availability::Always, { true, false, false }, true },
    { "mnu_File_MRU(2)", nullptr, nullptr, "", nullptr, ControlId::RecentFile2, ControlId::FileMenu, ControlKind::Entry, Availability::Always, { true, false, false }, false },
    { "mnu_File_MRU(3)", nullptr, nullptr, "", nullptr, ControlId::RecentFile3, ControlId::FileMenu, ControlKind::Entry, Availability::Always, { true, false, false }, false },
    { "mnu_Edit", "cap_mnEdit", "{value}", "&Edit", nullptr, ControlId::EditMenu, ControlId::None, ControlKind::Menu, Availability::Always, { true, true, false }, false },
    { "mnu_Edit_Undo", "cap_mnUndo", "{value}", "&Undo", "Ctrl+Z", ControlId::EditUndo, ControlId::EditMenu, ControlKind::Entry, Availability::Undo, { true, true, false }, false },
    { "mnu_Edit_Redo", "cap_mnRedo", "{value}", "&Redo", "Ctrl+Shift+Z", ControlId::EditRedo, ControlId::EditMenu, ControlKind::Entry, Availability::Redo, { true, true, false }, false },
    { "mnu_View", "cap_mnView", "{value}", "&View", nullptr, ControlId::ViewMenu, ControlId::None, ControlKind::Menu, Availability::Always, { true, true, false }, false },
    { "mnu_View_R", nullptr, nullptr, "&R", nullptr, ControlId::ViewRed, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, true }, false },
    { "mnu_View_G", nullptr, nullptr, "&G", nullptr, ControlId::ViewGreen, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, true }, false },
    { "mnu_View_B", nullptr, nullptr, "&B", nullptr, ControlId::ViewBlue, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, true }, false },
    { "mnu_View_Alpha", nullptr, nullptr, "&Alpha", nullptr, ControlId::ViewAlpha, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, false }, false },
    { "mnu_View_X1", nullptr, nullptr, "X&1", "Ctrl+1", ControlId::ViewX1, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, true }, true },
    { "mnu_View_X2", nullptr, nullptr, "X&2", "Ctrl+2", ControlId::ViewX2, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, false }, false },
    { "mnu_View_X3", nullptr, nullptr, "X&3", "Ctrl+3", ControlId::ViewX3, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, false }, false },
    { "mnu_View_X4", nullptr, nullptr, "X&4", "Ctrl+4", ControlId::ViewX4, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, false }, false },
    { "mnu_View_Fit", "cap_mnFit", "{value}", "&Fit to window", "Ctrl+0", ControlId::ViewFit, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, false }, false },
    { "mnu_View_ShowOrig", "cap_ShowOrig", "{value}", "Show &original", nullptr, ControlId::ViewShowOriginal, ControlId::ViewMenu, ControlKind::Toggle, Availability::Always, { true, true, false }, true },
    { "mnu_Tools", "cap_mnTools", "{value}", "&Tools", nullptr, ControlId::ToolsMenu, ControlId::None, ControlKind::Menu, Availability::Always, { true, true, false }, false },
    { "mnu_Tools_ExtractFgrP", "cap_mnTExtrFgrP", "{value}", "Extract from &Graph.Patch", nullptr, ControlId::ExtractFromGraphPatch, ControlId::ToolsMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_Tools_ExtractFGPN", "cap_mnTExtrFGPN", "{value}", "Extract from G&PN", nullptr, ControlId::ExtractFromGpn, ControlId::ToolsMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_Tools_FindGIF", "cap_mnTsf", "{value} G&IF{all}", "Extract G&IFs", nullptr, ControlId::ExtractGifs, ControlId::ToolsMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_Tools_FindPNG", "cap_mnTsf", "{value} P&NG{all}", "Extract P&NGs", nullptr, ControlId::ExtractPngs, ControlId::ToolsMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_Tools_FindXML", "cap_mnTsf", "{value} &XML{all}", "Extract &XMLs", nullptr, ControlId::ExtractXmls, ControlId::ToolsMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_Tools_CheckPatch", "cap_mnChkP", "{value}", "&Check patches...", nullptr, ControlId::CheckPatch, ControlId::ToolsMenu, ControlKind::Entry, Availability::FullflashOpen, { true, true, false }, true },
    { "mnu_FullFlash", "cap_mnFFlash", "{value}", "F&ullFlash", nullptr, ControlId::FullflashMenu, ControlId::None, ControlKind::Menu, Availability::FullflashOpen, { true, true, false }, false },
    { "mnu_Fullflash_Change_PNG", "cap_mnPPcP", "{value}", "&Change PNG", nullptr, ControlId::ChangePng, ControlId::FullflashMenu, ControlKind::Entry, Availability::ChangePng, { true, true, false }, false },
    { "mnu_Fullflash_BuckUpPIT", "cap_mnFbPIT", "{value}", "&BuckUp PIT", nullptr, ControlId::BuckUpPit, ControlId::FullflashMenu, ControlKind::Entry, Availability::TableFiles, { true, true, false }, true },
    { "mnu_Fullflash_RebuildPIT", "cap_mnFrPIT", "{value}", "&Rebuild PIT", nullptr, ControlId::RebuildPit, ControlId::FullflashMenu, ControlKind::Entry, Availability::TableFiles, { true, true, false }, false },
    { "mnu_Fullflash_SavePatch", "cap_mnSaPa", "{value}", "&Save Patch", "Ctrl+S", ControlId::SavePatch, ControlId::FullflashMenu, ControlKind::Entry, Availability::SavePatch, { true, true, false }, false },
    { "mnu_Fullflash_Installed", "cap_mnInst", "{value}", "&Installed patches...", nullptr, ControlId::InstalledPatches, ControlId::FullflashMenu, ControlKind::Entry, Availability::FullflashOpen, { true, true, false }, true },
    { "mnu_Fullflash_Compare", "cap_mnCmp", "{value}", "Co&mpare with...", nullptr, ControlId::CompareWith, ControlId::FullflashMenu, ControlKind::Entry, Availability::FullflashOpen, { true, true, false }, false },
    { "mnu_Fullflash_SaveDiff", "cap_SaveDiff", "{value}", "Save &difference as patch...", nullptr, ControlId::SaveDifference, ControlId::FullflashMenu, ControlKind::Entry, Availability::Comparing, { true, true, false }, false },
    { "mnu_Settings", "cap_mnSett", "{value}", "&Settings", nullptr, ControlId::SettingsMenu, ControlId::None, ControlKind::BarEntry, Availability::Always, { true, true, false }, false },
    { "mnu_Help", "cap_mnHelp", "{value}", "&Help", nullptr, ControlId::HelpMenu, ControlId::None, ControlKind::Menu, Availability::Always, { true, true, false }, false },
    { "mnu_Help_ReadMe", nullptr, nullptr, "&ReadMe", "F1", ControlId::HelpReadMe, ControlId::HelpMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_Help_About", "cap_mnHAbout", "{value}", "&About", nullptr, ControlId::HelpAbout, ControlId::HelpMenu, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPictures", nullptr, nullptr, "PicturesPopup", nullptr, ControlId::ListPopup, ControlId::None, ControlKind::Popup, Availability::Always, { true, false, false }, false },
    { "mnu_PopupPictures_Load", "cap_mnLoad", "{value}", "&Load picture", nullptr, ControlId::LoadPicture, ControlId::ListPopup, ControlKind::Menu, Availability::LoadPicture, { true, true, false }, false },
    { "mnu_PopupPictures_Load_1bit", nullptr, nullptr, "&1 bit", nullptr, ControlId::LoadPicture1bit, ControlId::LoadPicture, ControlKind::Entry, Availability::LoadPicture, { true, true, false }, false },
    { "mnu_PopupPictures_Load_8bit", nullptr, nullptr, "&8 bit", nullptr, ControlId::LoadPicture8bit, ControlId::LoadPicture, ControlKind::Entry, Availability::LoadPicture, { true, true, false }, false },
    { "mnu_PopupPictures_Load_16bit", nullptr, nullptr, "1&6 bit", nullptr, ControlId::LoadPicture16bit, ControlId::LoadPicture, ControlKind::Entry, Availability::LoadPicture, { true, true, false }, false },
    { "mnu_PopupPictures_Load_24bit", nullptr, nullptr, "&24 bit", nullptr, ControlId::LoadPicture24bit, ControlId::LoadPicture, ControlKind::Entry, Availability::LoadPicture, { true, true, false }, false },
    { "mnu_PopupPictures_Loads", "cap_mnLods", "{value}", "Load p&ictures", nullptr, ControlId::LoadPictures, ControlId::ListPopup, ControlKind::Menu, Availability::LoadPictures, { true, true, false }, false },
    { "mnu_PopupPictures_Loads_1bit", nullptr, nullptr, "&1 bit", nullptr, ControlId::LoadPictures1bit, ControlId::LoadPictures, ControlKind::Entry, Availability::LoadPictures, { true, true, false }, false },
    { "mnu_PopupPictures_Loads_8bit", nullptr, nullptr, "&8 bit", nullptr, ControlId::LoadPictures8bit, ControlId::LoadPictures, ControlKind::Entry, Availability::LoadPictures, { true, true, false }, false },
    { "mnu_PopupPictures_Loads_16bit", nullptr, nullptr, "1&6 bit", nullptr, ControlId::LoadPictures16bit, ControlId::LoadPictures, ControlKind::Entry, Availability::LoadPictures, { true, true, false }, false },
    { "mnu_PopupPictures_Loads_24bit", nullptr, nullptr, "&24 bit", nullptr, ControlId::LoadPictures24bit, ControlId::LoadPictures, ControlKind::Entry, Availability::LoadPictures, { true, true, false }, false },
    { "mnu_PopupPictures_Discard", "cap_Discard", "{value}", "&Discard replacement", nullptr, ControlId::DiscardReplacement, ControlId::ListPopup, ControlKind::Entry, Availability::DiscardReplacement, { true, true, false }, false },
    { "mnu_PopupPictures_SaveAsGPF", "cap_mnSGPF", "{value}", "Save as &GPF", nullptr, ControlId::ListSaveAsGpf, ControlId::ListPopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPictures_SaveAsGPFs", "cap_mnAllGPF", "{value}{all}", "Save as GP&Fs", nullptr, ControlId::ListSaveAsGpfs, ControlId::ListPopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPictures_SaveAsBMP", "cap_mnSBMP", "{value}", "Save as &BMP", nullptr, ControlId::ListSaveAsBmp, ControlId::ListPopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPictures_SaveAsBMPs", "cap_mnAllBMP", "{value}{all}", "Save as B&MPs", nullptr, ControlId::ListSaveAsBmps, ControlId::ListPopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPictures_SaveAsPNG", "cap_mnSPNG", "{value}", "Save as &PNG", nullptr, ControlId::ListSaveAsPng, ControlId::ListPopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPictures_SavePatch", "cap_mnSaPa", "{value}", "&Save Patch", nullptr, ControlId::ListSavePatch, ControlId::ListPopup, ControlKind::Entry, Availability::SavePatch, { true, true, false }, false },
    { "mnu_PopupPictures_Undo", "cap_mnUndo", "{value}", "&Undo", nullptr, ControlId::ListUndo, ControlId::ListPopup, ControlKind::Entry, Availability::Undo, { true, true, false }, true },
    { "mnu_PopupPictures_Redo", "cap_mnRedo", "{value}", "&Redo", nullptr, ControlId::ListRedo, ControlId::ListPopup, ControlKind::Entry, Availability::Redo, { true, true, false }, false },
    { "mnu_PopupPic", nullptr, nullptr, "PicturePopup", nullptr, ControlId::PicturePopup, ControlId::None, ControlKind::Popup, Availability::Always, { true, false, false }, false },
    { "mnu_PopupPic_SaveAsBMP", "cap_mnSBMP", "{value}", "Save as &BMP", nullptr, ControlId::PictureSaveAsBmp, ControlId::PicturePopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPic_SaveAsPNG", "cap_mnSPNG", "{value}", "Save as &PNG", nullptr, ControlId::PictureSaveAsPng, ControlId::PicturePopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPic_SaveAsGPF", "cap_mnSGPF", "{value}", "Save as &GPF", nullptr, ControlId::PictureSaveAsGpf, ControlId::PicturePopup, ControlKind::Menu, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPic_SaveAsGPF_1bit", nullptr, nullptr, "&1 bit", nullptr, ControlId::PictureSaveAsGpf1bit, ControlId::PictureSaveAsGpf, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPic_SaveAsGPF_8bit", nullptr, nullptr, "&8 bit", nullptr, ControlId::PictureSaveAsGpf8bit, ControlId::PictureSaveAsGpf, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPic_SaveAsGPF_16bit", nullptr, nullptr, "1&6 bit", nullptr, ControlId::PictureSaveAsGpf16bit, ControlId::PictureSaveAsGpf, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPic_SaveAsGPF_24bit", nullptr, nullptr, "&24 bit", nullptr, ControlId::PictureSaveAsGpf24bit, ControlId::PictureSaveAsGpf, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPic_SaveChannels", "cap_mnSChnls", "{value}", "Save &channels", nullptr, ControlId::SaveChannels, ControlId::PicturePopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPic_LoadChannels", "cap_mnLChnls", "{value}", "&Load channels", nullptr, ControlId::LoadChannels, ControlId::PicturePopup, ControlKind::Entry, Availability::Always, { true, true, false }, false },
    { "mnu_PopupPatch", nullptr, nullptr, "PatchPopup", nullptr, ControlId::PatchPopup, ControlId::None, ControlKind::Popup, Availability::Always, { true, false, false }, false },
    { "mnu_PopupPatch_Check", "cap_mnChkP", "{value}", "&Check patch...", nullptr, ControlId::PatchPopupCheck, ControlId::PatchPopup, ControlKind::Entry, Availability::FullflashOpen, { true, true, false }, false },
    { "mnu_PopupPatch_Install", "cap_mnInsP", "{value}", "Add to &installed patches", nullptr, ControlId::PatchPopupInstall, ControlId::PatchPopup, ControlKind::Entry, Availability::FullflashOpen, { true, true, false }, false },
    { "mnu_PopupPatch_Extract", "cap_mnTExtrFgrP", "{value}", "Extract from &Graph.Patch", nullptr, ControlId::PatchPopupExtract, ControlId::PatchPopup, ControlKind::Entry, Availability::Always, { true, true, false }, true },
    { "Form2", "cap_mnSett", "{plain}", "Settings", nullptr, ControlId::SettingsDialog, ControlId::None, ControlKind::Dialog, Availability::Always, { true, true, false }, false },
    { "Form2.Frame2", "str_PlSel", "{value} nConvert.exe", "Select nConvert.exe path", nullptr, ControlId::ConverterFrame, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Text1", nullptr, nullptr, "", nullptr, ControlId::ConverterPath, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Command5", "cap_Browse", "{value}", "&Browse", nullptr, ControlId::ConverterBrowse, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Frame1", "str_PlSel", "{value} {language}", "Select a language file", nullptr, ControlId::LanguageFrame, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Text2", nullptr, nullptr, "", nullptr, ControlId::LanguageName, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Command1", "cap_LngBrowse", "{value}", "Bro&wse", nullptr, ControlId::LanguageBrowse, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Check1", "cap_TrCh", "{value}", "T&ransparency", nullptr, ControlId::TransparencySetting, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, true }, false },
    { "Form2.Check2", "cap_CmpGpf", "{value}", "Com&press GPF", nullptr, ControlId::CompressGpfSetting, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Check3", "str_Def", "GPF2 {value}", "GPF2 as &Default", nullptr, ControlId::DefaultGpf2Setting, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Check4", "str_AdZ", "{value}", "&Zero in filename", nullptr, ControlId::ZeroFilenameSetting, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, true }, false },
    { "Form2.Check5", "str_HfN", "{value}", "&HEX filename", nullptr, ControlId::HexFilenameSetting, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Command2", nullptr, nullptr, "OK", nullptr, ControlId::SettingsOk, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form2.Command3", "cap_btnApl", "{value}", "&Apply", nullptr, ControlId::SettingsApply, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { false, true, false }, false },
    { "Form2.Command4", "cap_btnCan", "{value}", "&Cancel", nullptr, ControlId::SettingsCancel, ControlId::SettingsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form3", "cap_Chnls", "{value}", "Channels", nullptr, ControlId::ChannelsDialog, ControlId::None, ControlKind::Dialog, Availability::Always, { true, true, false }, false },
    { "Form3.Check1", nullptr, nullptr, "&R", nullptr, ControlId::ChannelRed, ControlId::ChannelsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form3.Check2", nullptr, nullptr, "&G", nullptr, ControlId::ChannelGreen, ControlId::ChannelsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form3.Check3", nullptr, nullptr, "&B", nullptr, ControlId::ChannelBlue, ControlId::ChannelsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form3.Check4", nullptr, nullptr, "&Alpha", nullptr, ControlId::ChannelAlpha, ControlId::ChannelsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form3.Check5", "cap_Rmbr", "{value}", "R&emember", nullptr, ControlId::ChannelsRemember, ControlId::ChannelsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Form3.Command1", nullptr, nullptr, "OK", nullptr, ControlId::ChannelsOk, ControlId::ChannelsDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "FormInst", "cap_mnInst", "{plain}", "Installed patches...", nullptr, ControlId::InstalledDialog, ControlId::None, ControlKind::Dialog, Availability::Always, { true, true, false }, false },
    { "FormInst.List1", nullptr, nullptr, "", nullptr, ControlId::InstalledList, ControlId::InstalledDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "FormInst.Command1", "cap_Add", "{value}", "&Add...", nullptr, ControlId::InstalledAdd, ControlId::InstalledDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "FormInst.Command2", "cap_Remove", "{value}", "&Remove", nullptr, ControlId::InstalledRemove, ControlId::InstalledDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "FormInst.Command3", "cap_Up", "{value}", "&Up", nullptr, ControlId::InstalledUp, ControlId::InstalledDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "FormInst.Command4", "cap_Down", "{value}", "&Down", nullptr, ControlId::InstalledDown, ControlId::InstalledDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "FormInst.Command5", nullptr, nullptr, "OK", nullptr, ControlId::InstalledOk, ControlId::InstalledDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "FormInst.Command6", "cap_btnCan", "{value}", "&Cancel", nullptr, ControlId::InstalledCancel, ControlId::InstalledDialog, ControlKind::Field, Availability::Always, { true, true, false }, false },
    { "Report.MovePictures", "cap_Rebase", "{value}", "&Move its pictures...", nullptr, ControlId::MovePictures, ControlId::None, ControlKind::Field, Availability::FullflashOpen, { true, true, false }, false },
    { "ReportFind", "cap_Find", "{value}", "&Find:", nullptr, ControlId::ReportFind, ControlId::None, ControlKind::Widget, Availability::Always, { true, true, false }, false },
};
// clang-format on

static_assert(std::size(kControlTable) == kControlCount);
// Runs at compile time, after the size check above has made sure that each index has a row. If the
// rows of FileOpen (12) and FileClose (13) were swapped, position 12 would hold id 13 and the
// build would stop. Without this check SpecOf would hand out the wrong row, while the loops over
// the table would still look right.
static_assert(
    [] {
        for (std::size_t index = 0; index < kControlCount; ++index)
            if (static_cast<std::size_t>(kControlTable[index].id) != index)
                return false;
        return true;
    }(),
    "the table stands in the order of ControlId");

// Converts the id to its position, so FileOpen, number 12, gives the row "mnu_FileOpen" without a
// search. The id must not be None, which lies one past the last row. The reference points into the
// constant table and stays valid throughout the program.
[[nodiscard]] constexpr const ControlSpec& SpecOf(ControlId id)
{
    return kControlTable[static_cast<std::size_t>(id)];
}

// The control of a window object name; nullopt for any other name.
[[nodiscard]] std::optional<ControlId> ControlNamed(std::string_view name);

// Holds the live state of all controls as plain data. Setters store a value and do nothing else:
// they do not redraw, notify, or touch related controls, so whoever changes something also has to
// tell the window. Copying an object copies every state, which gives an independent snapshot.
class Controls {
public:
    // Every control with its built-in caption and state.
    Controls();

    // Serves as the read access for the getters below and works on a const object. The reference
    // shows later changes to the same control and must not outlive this object; copy the state to
    // keep an old value.
    [[nodiscard]] const ControlState& get(ControlId id) const { return states_[static_cast<std::size_t>(id)]; }
    // Gives write access to the whole state, which the constructor uses to set a control in one
    // assignment. The id must be a real control and not None, here as in get.
    ControlState& operator[](ControlId id) { return states_[static_cast<std::size_t>(id)]; }

    [[nodiscard]] const std::string& caption(ControlId id) const { return get(id).caption; }
    // Takes the caption by value and moves it in, so a caller that is done with its string can
    // move it all the way. The text is stored as given, "&" marks included; PlainCaption removes
    // them where a title or message needs that.
    void setCaption(ControlId id, std::string caption) { (*this)[id].caption = std::move(caption); }
    [[nodiscard]] bool enabled(ControlId id) const { return get(id).enabled; }
    // Changes this one control. Disabling the LoadPicture sub-menu leaves the flags of its four
    // bit depths as they were.
    void setEnabled(ControlId id, bool enabled) { (*this)[id].enabled = enabled; }
    [[nodiscard]] bool checked(ControlId id) const { return get(id).checked; }
    // Accepts any control, also one whose kind has no check mark, and does not clear other marks.
    void setChecked(ControlId id, bool checked) { (*this)[id].checked = checked; }
    [[nodiscard]] bool visible(ControlId id) const { return get(id).visible; }
    // A hidden control keeps its caption and its other flags, so showing it again brings them back
    // unchanged. Hiding a recent-file entry therefore does not empty its caption.
    void setVisible(ControlId id, bool visible) { (*this)[id].visible = visible; }

    // One line's caption of a language file: every control whose caption key
    // it is gets its caption, made by the control's pattern with the words as
    // they stand now.
    void applyLanguageCaption(
        std::string_view key, const std::string& value, const std::string& languageName, const Catalogue& catalogue);

private:
    // Indexed by the number of the ControlId, in step with kControlTable. The size follows
    // kControlCount, so there is a place for each control and none for None.
    std::array<ControlState, kControlCount> states_;
};

// The recent-file entry 1..3.
[[nodiscard]] ControlId RecentFileControl(int index);

// A caption as a title or a message shows it: without the "&" that marks its
// keyboard letter ("&&" is one "&").
[[nodiscard]] std::string PlainCaption(const std::string& caption);

} // namespace pictavo
