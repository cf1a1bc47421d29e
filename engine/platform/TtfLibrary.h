#pragma once

#include <SDL2/SDL_ttf.h>

#include <string>

namespace eng {

/// SDL_ttf, opened at run time rather than by the loader at program start: with FreeType,
/// HarfBuzz and what they pull in it is a tenth of the libraries loaded before `main`. The
/// platform opens it on a worker while the display starts. Only the calls the text layer makes.
class TtfLibrary {
public:
    /// The library, opened by the first call (from any thread; a second caller waits for it); null
    /// when it cannot be (`Error` says why). It stays open for the rest of the run.
    static const TtfLibrary* Get();
    /// The library where a font is open: only code holding a font calls this.
    static const TtfLibrary& Opened() { return *Get(); }
    static const std::string& Error();

    decltype(&TTF_Init) Init = nullptr;
    decltype(&TTF_Quit) Quit = nullptr;
    decltype(&TTF_OpenFontIndexRW) OpenFontIndexRW = nullptr;
    decltype(&TTF_CloseFont) CloseFont = nullptr;
    decltype(&TTF_SetFontHinting) SetFontHinting = nullptr;
    decltype(&TTF_SetFontSize) SetFontSize = nullptr;
    decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
    decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
    decltype(&TTF_FontHeight) FontHeight = nullptr;
    decltype(&TTF_FontAscent) FontAscent = nullptr;
    decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;

private:
    TtfLibrary() = default;
    friend struct TtfLibraryLoader;
};

} // namespace eng
