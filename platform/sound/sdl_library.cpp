/*
 * Opens the SDL mixer and SDL at run time and fills a table of function pointers by looking up
 * each name. The table is handed out complete or not at all: one library or name that cannot be
 * found makes the result null. LoadSdlLibrary keeps the first outcome, so its callers share one
 * table.
 */
#include "sdl_library.h"

#include <dlfcn.h>

namespace tarnwick {

namespace {

// Function is deduced from the field, which gives dlsym's untyped address its signature. The
// compiler cannot compare name with field, so the two must be kept matching by hand.
template <class Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

SdlLibrary* Load() {
    // The mixer brings SDL itself; both stay loaded to the end, as linked libraries would.
    void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    void* sdl = mixer ? dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL) : nullptr;
    if (!sdl) return nullptr;
    // Static, so the pointer returned stays valid, and a field that is never bound stays null.
    static SdlLibrary api;
    SdlLibrary& a = api;
    // The chain stops at the first name not found and leaves the later fields null. A call added
    // to SdlLibrary needs its own Bind here, with the handle of the library that exports it.
    const bool bound =
        Bind(sdl, "SDL_SetHint", a.SDL_SetHint) &&
        Bind(sdl, "SDL_SetHintWithPriority", a.SDL_SetHintWithPriority) &&
        Bind(sdl, "SDL_InitSubSystem", a.SDL_InitSubSystem) &&
        Bind(sdl, "SDL_QuitSubSystem", a.SDL_QuitSubSystem) &&
        Bind(sdl, "SDL_GetTicks", a.SDL_GetTicks) && Bind(sdl, "SDL_Delay", a.SDL_Delay) &&
        Bind(sdl, "SDL_NewAudioStream", a.SDL_NewAudioStream) &&
        Bind(sdl, "SDL_FreeAudioStream", a.SDL_FreeAudioStream) &&
        Bind(sdl, "SDL_AudioStreamGet", a.SDL_AudioStreamGet) &&
        Bind(sdl, "SDL_AudioStreamPut", a.SDL_AudioStreamPut) &&
        Bind(sdl, "SDL_AudioStreamFlush", a.SDL_AudioStreamFlush) &&
        Bind(sdl, "SDL_RWFromConstMem", a.SDL_RWFromConstMem) &&
        Bind(sdl, "SDL_RWFromFile", a.SDL_RWFromFile) && Bind(mixer, "Mix_Init", a.Mix_Init) &&
        Bind(mixer, "Mix_Quit", a.Mix_Quit) && Bind(mixer, "Mix_OpenAudio", a.Mix_OpenAudio) &&
        Bind(mixer, "Mix_CloseAudio", a.Mix_CloseAudio) &&
        Bind(mixer, "Mix_QuerySpec", a.Mix_QuerySpec) &&
        Bind(mixer, "Mix_AllocateChannels", a.Mix_AllocateChannels) &&
        Bind(mixer, "Mix_SetSoundFonts", a.Mix_SetSoundFonts) &&
        Bind(mixer, "Mix_LoadWAV_RW", a.Mix_LoadWAV_RW) &&
        Bind(mixer, "Mix_QuickLoad_RAW", a.Mix_QuickLoad_RAW) &&
        Bind(mixer, "Mix_FreeChunk", a.Mix_FreeChunk) &&
        Bind(mixer, "Mix_PlayChannelTimed", a.Mix_PlayChannelTimed) &&
        Bind(mixer, "Mix_HaltChannel", a.Mix_HaltChannel) &&
        Bind(mixer, "Mix_Playing", a.Mix_Playing) &&
        Bind(mixer, "Mix_RegisterEffect", a.Mix_RegisterEffect) &&
        Bind(mixer, "Mix_UnregisterAllEffects", a.Mix_UnregisterAllEffects) &&
        Bind(mixer, "Mix_LoadMUS", a.Mix_LoadMUS) &&
        Bind(mixer, "Mix_GetMusicType", a.Mix_GetMusicType) &&
        Bind(mixer, "Mix_FreeMusic", a.Mix_FreeMusic) &&
        Bind(mixer, "Mix_PlayMusic", a.Mix_PlayMusic) &&
        Bind(mixer, "Mix_HaltMusic", a.Mix_HaltMusic) &&
        Bind(mixer, "Mix_PlayingMusic", a.Mix_PlayingMusic);
    return bound ? &api : nullptr;
}

}  // namespace

const SdlLibrary* LoadSdlLibrary() {
    // The initializer runs once, even when threads arrive together; a null result is kept as well,
    // so a failed load is not tried again.
    static const SdlLibrary* loaded = Load();
    return loaded;
}

}  // namespace tarnwick
