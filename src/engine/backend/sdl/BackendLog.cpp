/*
 * Sends messages to the attached log or else to SDL_Log, through "%s" so that a percent sign in
 * the text is not read as a format.
 */
#include "engine/backend/sdl/BackendLog.h"

#include "engine/Log.h"

#include <SDL2/SDL.h>

namespace engine {

void BackendLog::error(const std::string& text) const {
    if (log_) log_->error(text);
    else SDL_Log("%s", text.c_str());
}

void BackendLog::info(const std::string& text) const {
    if (log_) log_->info(text);
    else SDL_Log("%s", text.c_str());
}

} // namespace engine
