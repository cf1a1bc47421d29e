/*
 * Opens SDL_ttf at run time and fills one table of its function pointers, which every caller of
 * Get shares. Loading is all or nothing: one missing symbol makes Get return null, and the reason
 * is kept for Error.
 */
#include "engine/platform/TtfLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace eng {

struct TtfLibraryLoader {
    static std::string& Error() {
        static std::string error;
        return error;
    }

    static const TtfLibrary* Load() {
        // Kept for the whole run: fonts are closed while statics are destroyed.
        static SharedLibrary* lib = new SharedLibrary("libSDL2_ttf-2.0.so.0");
        static TtfLibrary ttf;
        // The chain stops at its first failure, so no later lookup runs before the error text is
        // copied.
        bool found =
            lib->IsOpen() && lib->Find(ttf.Init, "TTF_Init") && lib->Find(ttf.Quit, "TTF_Quit") &&
            lib->Find(ttf.OpenFontIndexRW, "TTF_OpenFontIndexRW") &&
            lib->Find(ttf.CloseFont, "TTF_CloseFont") &&
            lib->Find(ttf.SetFontHinting, "TTF_SetFontHinting") &&
            lib->Find(ttf.SetFontSize, "TTF_SetFontSize") && lib->Find(ttf.SizeUTF8, "TTF_SizeUTF8") &&
            lib->Find(ttf.RenderUTF8_Blended, "TTF_RenderUTF8_Blended") &&
            lib->Find(ttf.GlyphIsProvided32, "TTF_GlyphIsProvided32") &&
            lib->Find(ttf.FontHeight, "TTF_FontHeight") && lib->Find(ttf.FontAscent, "TTF_FontAscent") &&
            lib->Find(ttf.FontLineSkip, "TTF_FontLineSkip");
        if (!found) {
            Error() = lib->Error();
            return nullptr;
        }
        return &ttf;
    }
};

const TtfLibrary* TtfLibrary::Get() {
    // The static's initialiser runs once, so a failed load is remembered too and not tried again.
    static const TtfLibrary* const loaded = TtfLibraryLoader::Load();
    return loaded;
}

const std::string& TtfLibrary::Error() {
    // Makes sure loading was tried, since the text is set only there.
    Get();
    return TtfLibraryLoader::Error();
}

} // namespace eng
