#include "app/controls.h"

// std
#include <stdexcept>

namespace pictavo {

namespace {
struct BuiltIn {
    const char* name;
    const char* caption;
    bool enabled;
    bool visible;
    bool checked;
};

constexpr bool on = true;
constexpr bool off = false;

constexpr BuiltIn kBuiltIns[] = {
    { "Form1", "Pictavo v1.3", on, on, off },
    { "PICframe", "", on, on, off },
    { "TransCheck", "t&ransparency", on, on, on },
    { "Picture1", "", on, on, off },
    { "FFinfo", "Fullflash info", on, on, off },
    { "FFinfol", "", on, on, off },
    { "TabStrip1", "Pictures", on, on, off },
    { "ListView1", "", on, on, off },
    { "TabStrip1_Thumbs", "Thumbnails", on, on, off },
    { "FilterBox", "Filter: number, 32x32, type, replaced", on, on, off },
    { "mnu_File", "&File", on, on, off },
    { "mnu_FileOpen", "&Open", on, on, off },
    { "mnu_FileClose", "&Close", off, on, off },
    { "mnu_FileExit", "E&xit", on, on, off },
    { "mnu_File_MRU(1)", "", on, off, off },
    { "mnu_File_MRU(2)", "", on, off, off },
    { "mnu_File_MRU(3)", "", on, off, off },
    { "mnu_View", "&View", on, on, off },
    { "mnu_View_R", "&R", on, on, on },
    { "mnu_View_G", "&G", on, on, on },
    { "mnu_View_B", "&B", on, on, on },
    { "mnu_View_Alpha", "&Alpha", on, on, off },
    { "mnu_View_X1", "X&1", on, on, on },
    { "mnu_View_X2", "X&2", on, on, off },
    { "mnu_View_X3", "X&3", on, on, off },
    { "mnu_View_X4", "X&4", on, on, off },
    { "mnu_View_Fit", "&Fit to window", on, on, off },
    { "mnu_View_ShowOrig", "Show &original", on, on, off },
    { "mnu_Tools", "&Tools", on, on, off },
    { "mnu_Tools_ExtractFgrP", "Extract from &Graph.Patch", on, on, off },
    { "mnu_Tools_ExtractFGPN", "Extract from G&PN", on, on, off },
    { "mnu_Tools_FindGIF", "Extract G&IFs", on, on, off },
    { "mnu_Tools_FindPNG", "Extract P&NGs", on, on, off },
    { "mnu_Tools_FindXML", "Extract &XMLs", on, on, off },
    { "mnu_Tools_CheckPatch", "Check patch...", off, on, off },
    { "mnu_FullFlash", "F&ullFlash", off, on, off },
    { "mnu_Fullflash_Change_PNG", "&Change PNG", on, on, off },
    { "mnu_Fullflash_BuckUpPIT", "&BuckUp PIT", on, on, off },
    { "mnu_Fullflash_RebuildPIT", "&Rebuild PIT", on, on, off },
    { "mnu_Fullflash_SavePatch", "&Save Patch", off, on, off },
    { "mnu_Fullflash_PreviewPatch", "Preview patch...", on, on, off },
    { "mnu_Settings", "&Settings", on, on, off },
    { "mnu_Help", "&Help", on, on, off },
    { "mnu_Help_ReadMe", "&ReadMe", on, on, off },
    { "mnu_Help_About", "&About", on, on, off },
    { "mnu_PopupPictures", "PicturesPopup", on, off, off },
    { "mnu_PopupPictures_Load", "&Load picture", on, on, off },
    { "mnu_PopupPictures_Load_1bit", "&1 bit", on, on, off },
    { "mnu_PopupPictures_Load_8bit", "&8 bit", on, on, off },
    { "mnu_PopupPictures_Load_16bit", "1&6 bit", on, on, off },
    { "mnu_PopupPictures_Load_24bit", "&24 bit", on, on, off },
    { "mnu_PopupPictures_Loads", "Load p&ictures", on, on, off },
    { "mnu_PopupPictures_Loads_1bit", "&1 bit", on, on, off },
    { "mnu_PopupPictures_Loads_8bit", "&8 bit", on, on, off },
    { "mnu_PopupPictures_Loads_16bit", "1&6 bit", on, on, off },
    { "mnu_PopupPictures_Loads_24bit", "&24 bit", on, on, off },
    { "mnu_PopupPictures_SaveAsGPF", "Save as &GPF", on, on, off },
    { "mnu_PopupPictures_SaveAsGPFs", "Save as &GPFs", on, on, off },
    { "mnu_PopupPictures_SaveAsBMP", "Save as &BMP", on, on, off },
    { "mnu_PopupPictures_SaveAsBMPs", "Save as &BMPs", on, on, off },
    { "mnu_PopupPictures_SaveAsPNG", "Save as &PNG", on, on, off },
    { "mnu_PopupPictures_SavePatch", "&Save Patch", off, on, off },
    { "mnu_PopupPictures_Discard", "&Discard replacement", off, on, off },
    { "mnu_PopupPic", "PicturePopup", on, off, off },
    { "mnu_PopupPic_SaveAsBMP", "Save as &BMP", on, on, off },
    { "mnu_PopupPic_SaveAsPNG", "Save as &PNG", on, on, off },
    { "mnu_PopupPic_SaveAsGPF", "Save as &GPF", on, on, off },
    { "mnu_PopupPic_SaveAsGPF_1bit", "&1 bit", on, on, off },
    { "mnu_PopupPic_SaveAsGPF_8bit", "&8 bit", on, on, off },
    { "mnu_PopupPic_SaveAsGPF_16bit", "1&6 bit", on, on, off },
    { "mnu_PopupPic_SaveAsGPF_24bit", "&24 bit", on, on, off },
    { "mnu_PopupPic_SaveChannels", "Save &channels", on, on, off },
    { "mnu_PopupPic_LoadChannels", "&Load channels", on, on, off },
    { "Form2", "Settings", on, on, off },
    { "Form2.Frame2", "Select nConvert.exe path", on, on, off },
    { "Form2.Text1", "", on, on, off },
    { "Form2.Command5", "&Browse", on, on, off },
    { "Form2.Frame1", "Select a language file", on, on, off },
    { "Form2.Text2", "", on, on, off },
    { "Form2.Command1", "&Browse", on, on, off },
    { "Form2.Check1", "T&ransparency", on, on, on },
    { "Form2.Check2", "Compress GPF", on, on, off },
    { "Form2.Check3", "GPF2 as Default", on, on, off },
    { "Form2.Check4", "&Zero in filename", on, on, on },
    { "Form2.Check5", "&HEX filename", on, on, off },
    { "Form2.Command2", "OK", on, on, off },
    { "Form2.Command3", "&Apply", off, on, off },
    { "Form2.Command4", "&Cancel", on, on, off },
    { "Form3", "Channels", on, on, off },
    { "Form3.Check1", "&R", on, on, off },
    { "Form3.Check2", "&G", on, on, off },
    { "Form3.Check3", "&B", on, on, off },
    { "Form3.Check4", "&Alpha", on, on, off },
    { "Form3.Check5", "R&emember", on, on, off },
    { "Form3.Command1", "OK", on, on, off },
    { "Report.Find", "&Find:", on, on, off },
};
} // namespace

Controls::Controls()
{
    for (const BuiltIn& builtIn : kBuiltIns)
        controls_[builtIn.name] = ControlState { builtIn.caption, builtIn.enabled, builtIn.visible, builtIn.checked };
}

const ControlState& Controls::get(const std::string& name) const
{
    const auto found = controls_.find(name);
    if (found == controls_.end())
        throw std::out_of_range("unknown control " + name);
    return found->second;
}

ControlState& Controls::operator[](const std::string& name)
{
    const auto found = controls_.find(name);
    if (found == controls_.end())
        throw std::out_of_range("unknown control " + name);
    return found->second;
}

std::string RecentFileControl(int index)
{
    return "mnu_File_MRU(" + std::to_string(index) + ")";
}

std::string PlainCaption(const std::string& caption)
{
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            plain.push_back(caption[i]);
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            plain.push_back('&');
            ++i;
        }
    }
    return plain;
}

} // namespace pictavo
