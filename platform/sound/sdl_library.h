#pragma once
// SDL and its mixer, loaded when a program first wants a sound instead of when it starts.
// Linked in, the two libraries and the forty others they bring (FluidSynth, the sound servers'
// clients, codecs) were loaded and bound before a program could open its first window, and
// the checker, the editor and the tray program mostly never play a note.

#include <SDL.h>
#include <SDL_mixer.h>

namespace tarnwick {

// The calls the sound device makes, by the names they have in SDL.
struct SdlLibrary {
    decltype(&::SDL_SetHint) SDL_SetHint;
    decltype(&::SDL_SetHintWithPriority) SDL_SetHintWithPriority;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem;
    decltype(&::SDL_GetTicks) SDL_GetTicks;
    decltype(&::SDL_Delay) SDL_Delay;
    decltype(&::SDL_NewAudioStream) SDL_NewAudioStream;
    decltype(&::SDL_FreeAudioStream) SDL_FreeAudioStream;
    decltype(&::SDL_AudioStreamGet) SDL_AudioStreamGet;
    decltype(&::SDL_AudioStreamPut) SDL_AudioStreamPut;
    decltype(&::SDL_AudioStreamFlush) SDL_AudioStreamFlush;
    decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem;
    decltype(&::SDL_RWFromFile) SDL_RWFromFile;
    decltype(&::Mix_Init) Mix_Init;
    decltype(&::Mix_Quit) Mix_Quit;
    decltype(&::Mix_OpenAudio) Mix_OpenAudio;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio;
    decltype(&::Mix_QuerySpec) Mix_QuerySpec;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels;
    decltype(&::Mix_SetSoundFonts) Mix_SetSoundFonts;
    decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW;
    decltype(&::Mix_QuickLoad_RAW) Mix_QuickLoad_RAW;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk;
    decltype(&::Mix_PlayChannelTimed) Mix_PlayChannelTimed;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel;
    decltype(&::Mix_Playing) Mix_Playing;
    decltype(&::Mix_RegisterEffect) Mix_RegisterEffect;
    decltype(&::Mix_UnregisterAllEffects) Mix_UnregisterAllEffects;
    decltype(&::Mix_LoadMUS) Mix_LoadMUS;
    decltype(&::Mix_GetMusicType) Mix_GetMusicType;
    decltype(&::Mix_FreeMusic) Mix_FreeMusic;
    decltype(&::Mix_PlayMusic) Mix_PlayMusic;
    decltype(&::Mix_HaltMusic) Mix_HaltMusic;
    decltype(&::Mix_PlayingMusic) Mix_PlayingMusic;

    // What the mixer's header gives as macros.
    Mix_Chunk* LoadWave(const char* file) const {
        return Mix_LoadWAV_RW(SDL_RWFromFile(file, "rb"), 1);
    }
    int PlayChannel(int channel, Mix_Chunk* chunk, int loops) const {
        return Mix_PlayChannelTimed(channel, chunk, loops, -1);
    }
};

// The libraries, loaded at the first call and kept for the rest of the run; null when they
// are not installed or lack a call, and the program then plays nothing.
const SdlLibrary* LoadSdlLibrary();

}  // namespace tarnwick
