#include "app/languagecaptions.h"

#include "settings/languagefile.h"

namespace pictavo {

namespace {
std::string AllWord(const Catalogue& catalogue)
{
    return " (" + catalogue.text("str_all") + ")";
}

void ApplyCaption(const std::string& key, const std::string& value, const std::string& languageName,
    const Catalogue& catalogue, Controls& controls)
{
    struct Plain {
        const char* key;
        const char* controls[2];
    };
    static constexpr Plain kPlain[] = {
        { "cap_FFinfo", { "FFinfo", nullptr } },
        { "cap_TrCh", { "TransCheck", "Form2.Check1" } },
        { "cap_mnFileR", { "mnu_File", nullptr } },
        { "cap_mnFileOp", { "mnu_FileOpen", nullptr } },
        { "cap_mnFileEx", { "mnu_FileExit", nullptr } },
        { "cap_mnFileCl", { "mnu_FileClose", nullptr } },
        { "cap_tStr1tab1", { "TabStrip1", nullptr } },
        { "cap_mnView", { "mnu_View", nullptr } },
        { "cap_mnTools", { "mnu_Tools", nullptr } },
        { "cap_mnTExtrFgrP", { "mnu_Tools_ExtractFgrP", nullptr } },
        { "cap_mnTExtrFGPN", { "mnu_Tools_ExtractFGPN", nullptr } },
        { "cap_mnFFlash", { "mnu_FullFlash", nullptr } },
        { "cap_mnPPcP", { "mnu_Fullflash_Change_PNG", nullptr } },
        { "cap_mnFbPIT", { "mnu_Fullflash_BuckUpPIT", nullptr } },
        { "cap_mnFrPIT", { "mnu_Fullflash_RebuildPIT", nullptr } },
        { "cap_mnSaPa", { "mnu_Fullflash_SavePatch", "mnu_PopupPictures_SavePatch" } },
        { "cap_mnChkP", { "mnu_Tools_CheckPatch", nullptr } },
        { "cap_mnPrvP", { "mnu_Fullflash_PreviewPatch", nullptr } },
        { "cap_mnHelp", { "mnu_Help", nullptr } },
        { "cap_mnHAbout", { "mnu_Help_About", nullptr } },
        { "cap_mnLoad", { "mnu_PopupPictures_Load", nullptr } },
        { "cap_mnLods", { "mnu_PopupPictures_Loads", nullptr } },
        { "cap_mnSPNG", { "mnu_PopupPic_SaveAsPNG", "mnu_PopupPictures_SaveAsPNG" } },
        { "cap_mnSChnls", { "mnu_PopupPic_SaveChannels", nullptr } },
        { "cap_mnLChnls", { "mnu_PopupPic_LoadChannels", nullptr } },
        { "str_CmpgpfF", { "Form2.Check2", nullptr } },
        { "str_AdZ", { "Form2.Check4", nullptr } },
        { "str_HfN", { "Form2.Check5", nullptr } },
        { "cap_Browse", { "Form2.Command5", "Form2.Command1" } },
        { "cap_btnApl", { "Form2.Command3", nullptr } },
        { "cap_btnCan", { "Form2.Command4", nullptr } },
        { "cap_Chnls", { "Form3", nullptr } },
        { "cap_Rmbr", { "Form3.Check5", nullptr } },
        { "cap_Discard", { "mnu_PopupPictures_Discard", nullptr } },
        { "cap_ShowOrig", { "mnu_View_ShowOrig", nullptr } },
        { "cap_Thumbs", { "TabStrip1_Thumbs", nullptr } },
        { "cap_Filter", { "FilterBox", nullptr } },
        { "cap_mnFit", { "mnu_View_Fit", nullptr } },
        { "cap_Find", { "Report.Find", nullptr } },
    };
    for (const Plain& plain : kPlain) {
        if (key != plain.key)
            continue;
        for (const char* control : plain.controls)
            if (control != nullptr)
                controls.setCaption(control, value);
        return;
    }
    if (key == "cap_mnSett") {
        controls.setCaption("mnu_Settings", value);
        controls.setCaption("Form2", PlainCaption(value)); // a window title
    } else if (key == "cap_mnTsf") {
        controls.setCaption("mnu_Tools_FindGIF", value + " GIF" + AllWord(catalogue));
        controls.setCaption("mnu_Tools_FindPNG", value + " PNG" + AllWord(catalogue));
        controls.setCaption("mnu_Tools_FindXML", value + " XML" + AllWord(catalogue));
    } else if (key == "cap_mnSBMP") {
        controls.setCaption("mnu_PopupPic_SaveAsBMP", value);
        controls.setCaption("mnu_PopupPictures_SaveAsBMP", value);
        controls.setCaption("mnu_PopupPictures_SaveAsBMPs", value + AllWord(catalogue));
    } else if (key == "cap_mnSGPF") {
        controls.setCaption("mnu_PopupPic_SaveAsGPF", value);
        controls.setCaption("mnu_PopupPictures_SaveAsGPF", value);
        controls.setCaption("mnu_PopupPictures_SaveAsGPFs", value + AllWord(catalogue));
    } else if (key == "str_PlSel") {
        controls.setCaption("Form2.Frame2", value + " nConvert.exe");
        controls.setCaption("Form2.Frame1", value + " " + languageName);
    } else if (key == "str_Def") {
        controls.setCaption("Form2.Check3", "GPF2 " + value);
    }
}
} // namespace

void ApplyLanguageLine(
    const std::string& line, const std::string& languageName, Catalogue& catalogue, Controls& controls)
{
    for (const LanguageText& caption : ReadLanguageLine(line, catalogue))
        ApplyCaption(caption.key, caption.value, languageName, catalogue, controls);
}

void ReadLanguageFile(
    const std::filesystem::path& folder, const std::string& languageName, Catalogue& catalogue, Controls& controls)
{
    for (const std::string& line : LanguageFileLines(folder, languageName))
        ApplyLanguageLine(line, languageName, catalogue, controls);
}

} // namespace pictavo
