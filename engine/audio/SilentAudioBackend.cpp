/*
 * Stands in for a sound device by keeping a log and a little state. Load and volume calls only go
 * into the log, through record(), while calls that start, stop or pause something also update the
 * set of playing ids or the current music. One mutex guards both, and each such change is made
 * under the same lock as its log entry.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

// Always succeeds: the sample is made from the path alone, and the error string stays untouched.
std::shared_ptr<AudioSample> SilentAudioBackend::loadSample(const std::string& fullPath, std::string&)
{
    Call call;
    call.op = "loadSample";
    call.path = fullPath;
    record(call);
    return std::make_shared<AudioSample>(fullPath);
}

int SilentAudioBackend::playEffect(const std::shared_ptr<AudioSample>& sample, bool loop, float pitch, float pan,
                                   float gain)
{
    Call call;
    call.op = "playEffect";
    // A null sample still gets an id and counts as playing; its entry has an empty path.
    call.path = sample ? sample->path() : std::string();
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Taking the id and logging under one lock keeps ids rising in log order. record() can't be
    // used here, as it would lock the same non-recursive mutex again.
    std::lock_guard<std::mutex> lock(m_mutex);
    call.id = m_nextId++;
    m_playing.insert(call.id);
    m_calls.push_back(call);
    return call.id;
}

void SilentAudioBackend::stopEffect(int id)
{
    Call call;
    call.op = "stopEffect";
    call.id = id;
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown or already stopped id erases nothing, but the call is logged all the same.
    m_playing.erase(id);
    m_calls.push_back(call);
}

void SilentAudioBackend::stopAllEffects()
{
    Call call;
    call.op = "stopAllEffects";
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playing.clear();
    m_calls.push_back(call);
}

bool SilentAudioBackend::isEffectPlaying(int id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playing.count(id) != 0;
}

void SilentAudioBackend::setEffectsVolume(float volume)
{
    Call call;
    call.op = "setEffectsVolume";
    call.volume = volume;
    record(call);
}

bool SilentAudioBackend::playMusic(const std::string& fullPath, bool loop, std::string&)
{
    Call call;
    call.op = "playMusic";
    call.path = fullPath;
    call.loop = loop;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_music = fullPath;
    // New music starts unpaused even if the previous track was paused.
    m_musicPaused = false;
    m_calls.push_back(call);
    return true;
}

void SilentAudioBackend::stopMusic()
{
    Call call;
    call.op = "stopMusic";
    std::lock_guard<std::mutex> lock(m_mutex);
    m_music.clear();
    m_musicPaused = false;
    m_calls.push_back(call);
}

void SilentAudioBackend::pauseMusic()
{
    Call call;
    call.op = "pauseMusic";
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pausing without music leaves the flag false, though the call is logged.
    if (!m_music.empty()) m_musicPaused = true;
    m_calls.push_back(call);
}

void SilentAudioBackend::resumeMusic()
{
    Call call;
    call.op = "resumeMusic";
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicPaused = false;
    m_calls.push_back(call);
}

void SilentAudioBackend::setMusicVolume(float volume)
{
    Call call;
    call.op = "setMusicVolume";
    call.volume = volume;
    record(call);
}

// Paused music still counts as playing, because only the path is looked at.
bool SilentAudioBackend::isMusicPlaying() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_music.empty();
}

std::vector<SilentAudioBackend::Call> SilentAudioBackend::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

int SilentAudioBackend::count(const std::string& op) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.op == op; }));
}

// Empties the log only; playing ids, music and the id counter carry on.
void SilentAudioBackend::clearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

std::string SilentAudioBackend::musicPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_music;
}

bool SilentAudioBackend::isMusicPaused() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicPaused;
}

void SilentAudioBackend::record(Call call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

}  // namespace engine
