/*
 * Turns a clip's elapsed time into local bone matrices. The constructor fixes a window of key
 * indices, Advance moves time and fade timer, and Evaluate maps the time onto the window and
 * blends the two keys around it. The results go straight into the owner's bones, so the owner must
 * still combine them down its tree.
 */
#include "engine/graphics/cSkeletalAnimationSet.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cSkeletalAnimator.h"

cSkeletalAnimationSet::cSkeletalAnimationSet(cSkeletalAnimator* owner, const SkeletalClip* clip,
                                             SkeletalAnimationData data)
    : m_clip(clip), m_data(data), m_owner(owner)
{
    static const std::vector<Channel> kNoChannels;
    m_channels = m_owner && m_data.tracks ? &m_owner->GetChannels(*m_data.tracks) : &kNoChannels;
    static const std::vector<float> kNoTimes;
    if (!m_data.keyTimes)
        m_data.keyTimes = &kNoTimes;
    const std::vector<float>& times = KeyTimes();
    if (times.size() > 1 && m_clip) {
        const uint32_t lastIndex = uint32_t(times.size() - 1);
        // With key times 0, 1, 2, 3, 4, a clip from 1.5 to 3 gets the window 2 to 3; a value past
        // the last time gives the last index.
        auto firstNotBelow = [&](float value) {
            for (uint32_t k = 0; k < times.size(); ++k)
                if (times[k] >= value)
                    return k;
            return lastIndex;
        };
        m_firstKey = firstNotBelow(m_clip->start);
        m_lastKey = firstNotBelow(m_clip->end);
    }
    SetTime(0);
}

cSkeletalAnimationSet* CreateSkeletalAnimationSet(const cSkeletalAnimationSet& set, cSkeletalAnimator* owner)
{
    return new cSkeletalAnimationSet(owner, set.GetClip(), set.GetData());
}

void cSkeletalAnimationSet::Start(float weight, float fadeTime, float spare, bool loop)
{
    if (m_state != Stopped)
        return;
    m_weight = weight;
    m_fadeTime = fadeTime;
    m_spare = spare;
    m_loop = loop;
    m_state = FadingIn;
    m_time = 0;
    m_fadeTimer = 0;
    // Stands when the owner has no such parameter.
    m_length = 1.0f;
    if (m_owner && m_clip)
        m_owner->FindFloatParam(m_clip->parameterName, m_length);
    SetTime(0);
}

void cSkeletalAnimationSet::Stop()
{
    if (m_state == FadingIn || m_state == Playing) {
        m_state = FadingOut;
        // The fade out takes the full fade time, even when the fade in was cut short.
        m_fadeTimer = 0;
    }
}

void cSkeletalAnimationSet::Advance(float dt)
{
    m_time += dt;
    m_fadeTimer += dt;
    if (m_state == FadingIn && m_fadeTimer >= m_fadeTime)
        m_state = Playing;
    else if (m_state == FadingOut && m_fadeTimer >= m_fadeTime)
        m_state = Stopped;
}

void cSkeletalAnimationSet::SetTime(float t)
{
    m_time = t;
    m_currentKey = m_nextKey = m_firstKey;
    const std::vector<float>& times = KeyTimes();
    while (m_nextKey < m_lastKey && times[m_nextKey] < t) {
        m_currentKey = m_nextKey;
        ++m_nextKey;
    }
}

void cSkeletalAnimationSet::Evaluate()
{
    const std::vector<float>& times = KeyTimes();
    if (times.empty())
        return;  // no key to read
    // Written as a negated comparison so that a length that is not a number also lands here and
    // never reaches the division.
    if (!(m_length > 0) || !std::isfinite(m_time)) {
        // Nothing to run through: the window's last key, stopped.
        m_state = Stopped;
        m_time = 0;
        m_currentKey = m_nextKey = m_firstKey;
        m_keyTime = times[m_lastKey];
    } else {
        if (m_time >= m_length) {
            m_time = std::fmod(m_time, m_length);
            SetTime(m_time);
        }
        // With window times 2 to 4, length 1 and time 0.25 this gives 2.5; keys at 2, 3 and 4 then
        // blend the first two with w = 0.5.
        m_keyTime = times[m_firstKey] + (times[m_lastKey] - times[m_firstKey]) * m_time / m_length;
    }
    while (m_nextKey < m_lastKey && times[m_nextKey] < m_keyTime) {
        m_currentKey = m_nextKey;
        ++m_nextKey;
    }
    float w = 0;
    if (m_nextKey != m_currentKey) {
        // Two keys at the same time would divide by zero; the result then falls back to the
        // earlier key.
        w = (m_keyTime - times[m_currentKey]) / (times[m_nextKey] - times[m_currentKey]);
        w = std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
    }
    const uint32_t a = m_currentKey, b = m_nextKey;
    for (const Channel& channel : *m_channels) {
        matrix local;
        // The current key is never past the next one, so testing b covers both reads.
        if (channel.scaleKeys->size() > b) {
            const vector3& s0 = (*channel.scaleKeys)[a];
            const vector3 s = s0 + ((*channel.scaleKeys)[b] - s0) * w;
            MatrixScaling(local, s.x, s.y, s.z);
            channel.bone->changed = true;
        }
        if (channel.rotationKeys->size() > b) {
            quaternion q;
            QuaternionSlerp(q, (*channel.rotationKeys)[a], (*channel.rotationKeys)[b], w);
            matrix rotation;
            MatrixFromQuaternion(rotation, q);
            MatrixMultiplyInPlace(local, rotation);
            channel.bone->changed = true;
        }
        if (channel.translationKeys->size() > b) {
            const vector3& t0 = (*channel.translationKeys)[a];
            const vector3 t = t0 + ((*channel.translationKeys)[b] - t0) * w;
            matrix translation;
            MatrixTranslation(translation, t);
            MatrixMultiplyInPlace(local, translation);
            channel.bone->changed = true;
        }
        // Written even when no key list was long enough, which leaves the bone at identity.
        channel.bone->local = local;
    }
}
