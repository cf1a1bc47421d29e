/*
 * Fills the table with the addresses of the linked SDL_ttf functions, so here Get never returns
 * null and Error has nothing to report.
 */
#include "engine/platform/TtfLibrary.h"

namespace eng {

// A page links SDL_ttf into the one program: the table is filled in at once.
struct TtfLibraryLoader {
    static const TtfLibrary* Load() {
        static TtfLibrary ttf;
        // A pointer left out here stays null, so a call added to the table needs its line here
        // too.
        ttf.Init = &TTF_Init;
        ttf.Quit = &TTF_Quit;
        ttf.OpenFontIndexRW = &TTF_OpenFontIndexRW;
        ttf.CloseFont = &TTF_CloseFont;
        ttf.SetFontHinting = &TTF_SetFontHinting;
        ttf.SetFontSize = &TTF_SetFontSize;
        ttf.SizeUTF8 = &TTF_SizeUTF8;
        ttf.RenderUTF8_Blended = &TTF_RenderUTF8_Blended;
        ttf.GlyphIsProvided32 = &TTF_GlyphIsProvided32;
        ttf.FontHeight = &TTF_FontHeight;
        ttf.FontAscent = &TTF_FontAscent;
        ttf.FontLineSkip = &TTF_FontLineSkip;
        return &ttf;
    }
};

const TtfLibrary* TtfLibrary::Get() {
    static const TtfLibrary* const loaded = TtfLibraryLoader::Load();
    return loaded;
}

const std::string& TtfLibrary::Error() {
    // Static because a reference to it is returned.
    static const std::string none;
    return none;
}

} // namespace eng
