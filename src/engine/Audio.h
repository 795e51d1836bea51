#pragma once

#include "engine/BoundedHistory.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class Log;
class Platform;
class Resources;

// The runtime's side of sound: it records every play (tests and dumps count them by the
// name of the sound's object), reports a missing clip once, and hands the rest to the
// platform's mixer. A clip among assets that are still on their way starts once they have
// arrived, unless it was stopped meanwhile.
class Audio {
public:
    Audio(Resources& resources, Log& log) : resources_(&resources), log_(&log) {}
    void setPlatform(Platform* platform) { platform_ = platform; }

    void play(AudioSource& source);
    void stop(AudioSource& source);
    bool playing(const AudioSource& source) const;

    // The newest kKeptPlays plays, so a long session's memory stays flat.
    static constexpr std::size_t kKeptPlays = 512;
    std::vector<std::string> played() const { return {played_.entries().begin(), played_.entries().end()}; }
    std::vector<std::string> takeSinceLastDump();

private:
    // False when the clip's file is not here (yet).
    bool start(AudioSource& source);
    void startWaiting();

    Resources* resources_;
    Log* log_;
    Platform* platform_ = nullptr;
    BoundedHistory<std::string> played_{kKeptPlays};
    std::set<std::string> missingReported_;
    std::vector<AudioSource*> waiting_; // played before their clips arrived
};

} // namespace engine
