#include "engine/backend/sdl/SdlAudio.h"

#include "engine/AudioSource.h"
#include "engine/backend/sdl/WavCheck.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine {

namespace {

constexpr int kChannels = 16;

// Runs on the mixer's thread, where the device must not be paused: it only wakes the main
// loop, which puts the device to sleep if nothing else plays.
void wakeLoopOnFinish(int) {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without a sound card ALSA writes a dozen lines of its own to standard error
// while SDL probes it. The game says once that it runs silent, so ALSA's printer is
// switched off first. The library stays loaded: SDL opens the same copy.
void quietAlsa() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return; // no ALSA, so nothing to quieten
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaMessage);
#endif
}

} // namespace

SdlAudio::SdlAudio(const BackendLog& log) : log_(&log) {
    quietAlsa();
    // A machine without sound is an ordinary case, not an error: one info line says it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_->info(std::string("no sound device, the game runs silent: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_->info(std::string("no sound device, the game runs silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // SDL_mixer does not tell which device it opened: the only one open here, playing.
    for (SDL_AudioDeviceID id = 1; id < 64 && !device_; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device_ = id;
    awake_ = true; // Mix_OpenAudio starts the device
    channels_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), nullptr);
    Mix_ChannelFinished(wakeLoopOnFinish);
    settle();
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    stopMusic();
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::filesystem::path& file) {
    auto [it, fresh] = chunks_.try_emplace(file.string(), nullptr);
    if (fresh) {
        SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
        // The loader would allocate what a damaged header claims: the header is checked first.
        if (const auto problem = source ? wavHeaderProblem(source) : std::nullopt) {
            SDL_RWclose(source);
            log_->error("cannot load sound " + file.string() + ": " + *problem);
            return nullptr;
        }
        // Closed here, not by the loader: SDL_mixer leaves the stream open on some of its
        // failures (an unknown format), which would leak it once per bad file.
        it->second = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
        if (source) SDL_RWclose(source);
        if (!it->second) log_->error("cannot load sound " + file.string() + ": " + Mix_GetError());
    }
    return it->second;
}

int SdlAudio::channelOf(const AudioSource& source) const {
    auto it = std::find(channels_.begin(), channels_.end(), &source);
    return it == channels_.end() ? -1 : static_cast<int>(it - channels_.begin());
}

void SdlAudio::playMusic(AudioSource& source, const std::filesystem::path& file) {
    stopMusic();
    music_ = Mix_LoadMUS(file.c_str());
    if (!music_) {
        if (badMusic_.insert(file.string()).second)
            log_->error("cannot load sound " + file.string() + ": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    wake();
    if (Mix_PlayMusic(music_, -1) != 0) {
        stopMusic();
        return;
    }
    musicSource_ = &source;
}

void SdlAudio::stopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicSource_ = nullptr;
}

void SdlAudio::play(AudioSource& source, const std::filesystem::path& file) {
    if (!open_ || file.empty()) return;
    // Music would take megabytes decoded; streamed it takes a buffer.
    if (source.loop) {
        stop(source);
        playMusic(source, file);
        return;
    }
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    // A source plays one sound at a time, as a phone's audio source does: a new play
    // restarts it.
    stop(source);
    wake();
    const int channel = Mix_PlayChannel(-1, c, source.loop ? -1 : 0);
    if (channel < 0) return; // every channel busy: this effect is dropped
    if (static_cast<std::size_t>(channel) >= channels_.size()) channels_.resize(static_cast<std::size_t>(channel) + 1);
    channels_[static_cast<std::size_t>(channel)] = &source;
    Mix_Volume(channel, static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::stop(const AudioSource& source) {
    if (!open_) return;
    if (musicSource_ == &source) stopMusic();
    const int channel = channelOf(source);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[static_cast<std::size_t>(channel)] = nullptr;
}

bool SdlAudio::playing(const AudioSource& source) const {
    if (!open_) return false;
    if (musicSource_ == &source) return Mix_PlayingMusic() != 0;
    const int channel = channelOf(source);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudio::pauseAll(bool paused) {
    if (!open_) return;
    held_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
        sleep();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
        wake();
        settle();
    }
}

void SdlAudio::settle() {
#ifdef __EMSCRIPTEN__
    // A page's audio context is resumed only within a tap: one put to sleep here could not
    // be woken by a sound the game plays on its own. The browser keeps it as it is.
    return;
#endif
    if (!open_ || !awake_) return;
    if (Mix_Playing(-1) > 0 || Mix_PlayingMusic() != 0) return;
    sleep();
}

bool SdlAudio::awake() const {
    if (!open_) return false;
    if (!device_) return awake_;
    return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

void SdlAudio::wake() {
    if (awake_ || held_) return;
    if (device_) SDL_PauseAudioDevice(device_, 0);
    awake_ = true;
}

void SdlAudio::sleep() {
    if (!awake_) return;
    if (device_) SDL_PauseAudioDevice(device_, 1);
    awake_ = false;
}

} // namespace engine
