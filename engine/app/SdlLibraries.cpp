// SDL and its add-ons are opened on their first call instead of when the program starts: a headless
// run, the room server and the back-end never call them, and loading the four with what they pull in
// (sound servers, X11, Wayland, font and picture codecs, about a hundred libraries) cost more than a
// fifth of a headless match's whole process. Each function the engine uses is defined here under SDL's
// own name and signature (so the compiler checks it against SDL's headers) and forwards to the real
// one. They are weak, so a program can still stand in for one (bench/window_frame times SDL's drawing
// that way).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Serves as a template argument below, so each library gets its own cached handle.
enum class Library { Sdl, Ttf, Mixer, Image };

// The versioned names are the ones run-time packages install; the plain ".so" links usually come
// with development packages. The number at the end marks the binary interface, so a library with
// an incompatible one is not picked up by mistake.
constexpr const char* soname(Library library) {
    switch (library) {
    case Library::Sdl: return "libSDL2-2.0.so.0";
    case Library::Ttf: return "libSDL2_ttf-2.0.so.0";
    case Library::Mixer: return "libSDL2_mixer-2.0.so.0";
    case Library::Image: return "libSDL2_image-2.0.so.0";
    }
    // Not reached for the four values above; it gives the function a result on every path.
    return "";
}

// Without the library the program cannot go on, as when the loader fails to start it.
[[noreturn]] void cannotLoad(const char* what) {
    // The text comes from dlerror, which names the library or symbol that failed.
    std::fprintf(stderr, "brassfield: cannot load %s\n", what);
    // Ends at once, without exit handlers or static destructors, which could themselves call into
    // the library that failed to load. 127 is also the status the dynamic loader uses for a
    // missing shared library.
    std::_Exit(127);
}

// One instance, and so one static handle, exists per library. The language runs the initialiser
// once even if several threads make the first call together. The handle is never closed, because
// the forwarders below keep function pointers into the library for the rest of the run.
template <Library L> void* library() {
    static void* const handle = [] {
        // RTLD_LAZY puts off binding the library's own function references until they are used.
        // RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded later. The add-ons
        // depend on the core SDL library, and the loader keeps one copy of a library per process,
        // so a surface made by the image library can be handed to the core one.
        void* opened = dlopen(soname(L), RTLD_LAZY | RTLD_LOCAL);
        if (opened == nullptr) {
            // dlerror is read straight away, since a later dl call may replace its text.
            cannotLoad(dlerror());
        }
        return opened;
    }();
    return handle;
}

// Looks the name up through the library's handle, which searches that library and its dependencies
// but not the program. This matters because the program defines functions of the same names: a
// lookup that found one of those would make the forwarder call itself without end. Asking for the
// handle also opens the library if this is its first use.
template <Library L> void* symbol(const char* name) {
    void* found = dlsym(library<L>(), name);
    // Reached when the installed library is too old to have the function. As the lookup happens at
    // the first call, such a gap shows only once that function is needed.
    if (found == nullptr) {
        cannotLoad(dlerror());
    }
    return found;
}

} // namespace

// Defines one forwarder. The first call of SDL_GetWindowSize, for instance, turns its name into a
// string, looks it up in the core library, casts the address to the type SDL's header declares and
// keeps it in a static; later calls go straight through that pointer. The parameter and argument
// lists are passed with their own parentheses, which keep their commas from splitting the macro's
// arguments. They must name the same values in the same order. Returning the call also works for
// void functions, as C++ allows returning a void expression. Functions with variable arguments
// cannot be forwarded this way.
#define CALL(lib, result, name, parameters, arguments)                                                       \
    extern "C" __attribute__((weak)) result name parameters {                                                \
        static const auto real = reinterpret_cast<decltype(&name)>(symbol<Library::lib>(#name));             \
        return real arguments;                                                                               \
    }

// A new SDL function in the engine needs its line here: the link fails without one.
CALL(Image, int, IMG_Init, (int flags), (flags))
CALL(Image, SDL_Surface*, IMG_Load, (const char* file), (file))
CALL(Image, SDL_Surface*, IMG_Load_RW, (SDL_RWops * src, int freesrc), (src, freesrc))
CALL(Image, int, IMG_SavePNG_RW, (SDL_Surface * surface, SDL_RWops* dst, int freedst),
     (surface, dst, freedst))
CALL(Mixer, int, Mix_AllocateChannels, (int numchans), (numchans))
CALL(Mixer, void, Mix_CloseAudio, (void), ())
CALL(Mixer, void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
CALL(Mixer, int, Mix_HaltChannel, (int channel), (channel))
CALL(Mixer, int, Mix_MasterVolume, (int volume), (volume))
CALL(Mixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
     (frequency, format, channels, chunksize))
CALL(Mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
CALL(Mixer, int, Mix_Playing, (int channel), (channel))
CALL(Mixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
     (frequency, format, channels))
CALL(Mixer, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len))
CALL(Mixer, int, Mix_Volume, (int channel, int volume), (channel, volume))
CALL(Sdl, int, SDL_AudioStreamAvailable, (SDL_AudioStream * stream), (stream))
CALL(Sdl, int, SDL_AudioStreamFlush, (SDL_AudioStream * stream), (stream))
CALL(Sdl, int, SDL_AudioStreamGet, (SDL_AudioStream * stream, void* buf, int len), (stream, buf, len))
CALL(Sdl, int, SDL_AudioStreamPut, (SDL_AudioStream * stream, const void* buf, int len), (stream, buf, len))
CALL(Sdl, SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface * src, Uint32 pixel_format, Uint32 flags),
     (src, pixel_format, flags))
CALL(Sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
     (Uint32 flags, int width, int height, int depth, Uint32 format), (flags, width, height, depth, format))
CALL(Sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
     (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
     (pixels, width, height, depth, pitch, format))
CALL(Sdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
     (window, index, flags))
CALL(Sdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))
CALL(Sdl, SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
     (renderer, format, access, w, h))
CALL(Sdl, SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer * renderer, SDL_Surface* surface),
     (renderer, surface))
CALL(Sdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
     (title, x, y, w, h, flags))
CALL(Sdl, void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
CALL(Sdl, void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
CALL(Sdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
CALL(Sdl, void, SDL_FreeAudioStream, (SDL_AudioStream * stream), (stream))
CALL(Sdl, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
CALL(Sdl, const char*, SDL_GetCurrentVideoDriver, (void), ())
CALL(Sdl, const char*, SDL_GetError, (void), ())
CALL(Sdl, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info), (renderer, info))
CALL(Sdl, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h))
CALL(Sdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
CALL(Sdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
CALL(Sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
CALL(Sdl, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
CALL(Sdl, SDL_AudioStream*, SDL_NewAudioStream,
     (const SDL_AudioFormat src_format, const Uint8 src_channels, const int src_rate,
      const SDL_AudioFormat dst_format, const Uint8 dst_channels, const int dst_rate),
     (src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate))
CALL(Sdl, int, SDL_PollEvent, (SDL_Event * event), (event))
CALL(Sdl, int, SDL_QueryTexture, (SDL_Texture * texture, Uint32* format, int* access, int* w, int* h),
     (texture, format, access, w, h))
CALL(Sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
CALL(Sdl, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
CALL(Sdl, SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode))
CALL(Sdl, int, SDL_RWclose, (SDL_RWops * context), (context))
CALL(Sdl, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
CALL(Sdl, int, SDL_RenderGeometry,
     (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int num_vertices,
      const int* indices, int num_indices),
     (renderer, texture, vertices, num_vertices, indices, num_indices))
CALL(Sdl, void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
CALL(Sdl, int, SDL_RenderReadPixels,
     (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
     (renderer, rect, format, pixels, pitch))
CALL(Sdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
CALL(Sdl, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode),
     (renderer, blendMode))
CALL(Sdl, int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
     (renderer, r, g, b, a))
CALL(Sdl, int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode),
     (texture, blendMode))
CALL(Sdl, int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode),
     (texture, scaleMode))
CALL(Sdl, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
CALL(Sdl, void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
CALL(Sdl, int, SDL_UpdateTexture,
     (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
     (texture, rect, pixels, pitch))
CALL(Ttf, void, TTF_CloseFont, (TTF_Font * font), (font))
CALL(Ttf, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
CALL(Ttf, int, TTF_Init, (void), ())
CALL(Ttf, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
CALL(Ttf, void, TTF_Quit, (void), ())
CALL(Ttf, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped,
     (TTF_Font * font, const char* text, SDL_Color fg, Uint32 wrapLength), (font, text, fg, wrapLength))
CALL(Ttf, int, TTF_SetFontSize, (TTF_Font * font, int ptsize), (font, ptsize))
CALL(Ttf, void, TTF_SetFontWrappedAlign, (TTF_Font * font, int align), (font, align))

#undef CALL
