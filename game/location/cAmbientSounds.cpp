/*
 * Counts down to the next ambient sound and draws it by weight; Step drives it, and its check for
 * an empty list keeps Choose from dividing by zero.
 */
#include "game/location/cAmbientSounds.h"

#include "engine/gui/WidgetSupport.h"
#include "engine/math/Random.h"

void cAmbientSounds::Add(const std::string& name, float weight)
{
    Entry entry;
    AssignSound(entry.sound, name);
    entry.weight = weight;
    m_totalWeight += weight;
    m_sounds.push_back(std::move(entry));
}

void cAmbientSounds::Restart()
{
    m_time = RandomRange(m_period * 0.8f, m_period * 1.2f);
}

int cAmbientSounds::Choose() const
{
    const int count = int(m_sounds.size());
    // With weights 1 and 3 the mean is 2: the 3 always qualifies, the 1 only when the random
    // fraction is below 0.5.
    const float threshold = RandomUnit() * m_totalWeight / float(count);
    std::vector<int> candidates;
    for (int i = 0; i < count; ++i)
        if (m_sounds[size_t(i)].weight > threshold)
            candidates.push_back(i);
    if (candidates.empty())
        return RandomInt(0, count);
    return candidates[size_t(RandomInt(0, int(candidates.size())))];
}

int cAmbientSounds::Step(float dt)
{
    // Switched off, the countdown keeps its remaining time.
    if (m_on)
        m_time -= dt;
    if (m_time >= 0.0f || m_sounds.empty())
        return -1;
    Restart();
    const int chosen = Choose();
    const cSoundHandle& sound = m_sounds[size_t(chosen)].sound;
    if (sound && cSoundPlayer::HasInstance())
        cSoundPlayer::GetInstance()->Play(sound, false);
    return chosen;
}
