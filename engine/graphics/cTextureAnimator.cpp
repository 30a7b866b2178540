/*
 * Turns clip time into a whole frame number, and that into a texture offset on the owner. Play
 * copies a clip's range, duration and loop flag from the frame table; Update and SetTime then
 * reduce the time to a fraction of the duration for SetFrame, which ends in ApplyFrame. The table
 * is borrowed, so it must outlive the animator and its clones.
 */
#include "engine/graphics/cTextureAnimator.h"

#include <cmath>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelControllerBase.h"

cTextureAnimator::cTextureAnimator(cModelControllerBase* owner, const TextureFrameTable* frames)
    : cAnimator(owner), m_frames(frames)
{
}

cAnimator* cTextureAnimator::Clone(cModelControllerBase* owner) const
{
    return new cTextureAnimator(owner, m_frames);
}

void cTextureAnimator::Play(uint32_t /*track*/, const AnimationRequest& request)
{
    if (!m_frames)
        return;
    auto it = m_frames->clips.find(request.name);
    if (it == m_frames->clips.end())
        return;
    m_from = it->second.from;
    m_to = it->second.to;
    m_duration = it->second.duration;
    m_loop = it->second.loop;
    m_playing = true;
    FindBoolParam(request.name, m_loop);
    FindFloatParam(request.name, m_duration);
    // The clip's length is its duration, as for the other animators.
    m_length = m_duration;
    SetTime(0);
}

void cTextureAnimator::SetFrame(float fraction, bool clamp)
{
    // Truncation means m_to is reached only at fraction 1: from 0 to 4, fraction 0.6 gives 2.4 and
    // shows frame 2.
    const float frame = std::trunc(m_from + (m_to - m_from) * fraction);
    // Frames outside what an int holds (or not a number) show the first.
    m_frame = std::isfinite(frame) && std::fabs(frame) < 2.0e9f ? int32_t(frame) : 0;
    if (clamp && m_frames && m_frames->frameCount > 0 && m_frame >= int64_t(m_frames->frameCount))
        m_frame = int32_t(m_frames->frameCount - 1);
    ApplyFrame();
}

void cTextureAnimator::SetTime(float t)
{
    m_time = t;
    float fraction = 0;
    if (m_duration > 0) {
        // Only the fraction wraps, m_time keeps t itself: 2.5 with a duration of 2 gives 0.25.
        fraction = std::fmod(t, m_duration) / m_duration;
        if (!std::isfinite(fraction))
            fraction = 0;
    }
    SetFrame(fraction, false);
}

void cTextureAnimator::Update(float dt)
{
    if (!m_playing)
        return;
    m_time += dt;
    float fraction;
    if (m_duration == 0 && !m_loop) {
        // A sweep of no duration shows its first frame and ends.
        if (!(m_time <= 0)) {
            // The negated comparison also lets a NaN time end the sweep here.
            m_playing = false;
            m_time = 0;
        }
        fraction = 0;
    } else if (!(m_duration > 0) || !std::isfinite(m_time)) {
        // Looping through no duration (or a broken time): the last frame, stopped.
        m_playing = false;
        m_time = m_duration > 0 ? m_duration : 0;
        fraction = 1;
    } else {
        // A time equal to the duration is not wrapped and gives fraction 1. With a duration of 2,
        // 2.5 becomes 0.5 when looping, otherwise 2.
        if (m_time > m_duration) {
            if (m_loop) {
                m_time = std::fmod(m_time, m_duration);
            } else {
                m_playing = false;
                m_time = m_duration;
            }
        }
        fraction = m_time / m_duration;
    }
    SetFrame(fraction, true);
}

void cTextureAnimator::ApplyFrame()
{
    if (!m_owner || !m_frames)
        return;
    const int64_t columns = m_frames->columns;
    // With 4 columns, frame 5 falls in row 1, column 1.
    const int64_t row = columns > 0 ? m_frame / columns : 0;
    const int64_t column = columns > 0 ? m_frame % columns : m_frame;
    m_owner->SetTextureOffset(float(column) * m_frames->frameWidth, float(row) * m_frames->frameHeight);
}
