/*
 * Plays morph clips by blending each channel between the two keys around the current time, into
 * this animator's own copy of the vertices, which then goes to the owner's private buffer. Play
 * chooses the window of keys and shows its start through SetTime, and Update moves the time on
 * from there. The key cursor and the per-channel key arrays must move together. Advance only goes
 * forward, so any jump back in time needs a Rewind first.
 */
#include "engine/graphics/cMorphingAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelControllerBase.h"
#include "engine/render/cVertexBuffer.h"
#include "platform/gpu/VertexFormat.h"

cMorphingAnimator::cMorphingAnimator(cModelControllerBase* owner, const cModel* model)
    : cAnimator(owner), m_model(model)
{
    // Without a model the layouts stay empty and the vertex size 0; Play, SetTime and Update test
    // m_model before using it.
    if (!m_model)
        return;
    const size_t channels = m_model->GetMorphChannels().size();
    m_firstArray.assign(channels, 0);
    m_nextArray.assign(channels, 0);
    m_previousArray.assign(channels, 0);
    m_layouts.resize(channels);
    m_vertexSize = m_model->GetVertexSize();
    m_vertices = m_model->GetVertexData();

    const platform::gpu::VertexLayout layout = platform::gpu::GetVertexLayout(m_model->GetVertexFormat());
    for (size_t c = 0; c < channels; ++c) {
        const uint32_t component = m_model->GetMorphChannels()[c].component;
        ChannelLayout& out = m_layouts[c];
        int32_t offset = -1;
        Kind kind = kSkipped;
        if (component == 0 && layout.positionFloats >= 3) {
            offset = 0;
            kind = kThreeFloats;
        } else if (component == 1 && layout.normal >= 0) {
            offset = layout.normal;
            kind = kThreeFloats;
        } else if (component == 2 && layout.diffuse >= 0) {
            offset = layout.diffuse;
            kind = kColour;
        } else if (component >= 3 && component <= 10) {
            // Components 3 to 10 stand for texture sets 0 to 7, so component 5 is set 2. The set
            // must exist in the format and have at least two floats.
            const uint32_t set = component - 3;
            if (set < layout.texCount && layout.texOffset[set] >= 0 && layout.texFloats[set] >= 2) {
                offset = layout.texOffset[set];
                kind = kTwoFloats;
            }
        }
        const uint32_t bytes = kind == kThreeFloats ? 12 : kind == kTwoFloats ? 8 : 0;
        // Keeps the copy in Blend inside the vertex: three floats at offset 24 of a 32-byte vertex
        // would end at 36, so that channel is skipped. A colour counts as 0 bytes because it is
        // not written.
        if (offset < 0 || uint32_t(offset) + bytes > m_vertexSize)
            kind = kSkipped;
        out.offset = offset < 0 ? 0 : uint32_t(offset);
        out.kind = kind;
    }
}

cAnimator* cMorphingAnimator::Clone(cModelControllerBase* owner) const
{
    return new cMorphingAnimator(owner, m_model);
}

void cMorphingAnimator::SetBoolParam(const std::string& name, bool value)
{
    // Stored even when another clip is playing, so that a later Play of the named clip can pick it
    // up.
    cAnimator::SetBoolParam(name, value);
    if (name == m_currentName)
        SetLoop(value);
}

void cMorphingAnimator::Play(uint32_t /*track*/, const AnimationRequest& request)
{
    if (!m_model)
        return;
    const auto& clips = m_model->GetMorphClips();
    auto it = clips.find(request.name);
    if (it == clips.end())
        return;
    if (request.name == m_currentName && m_loop && m_playing)
        return;  // a looping clip is not restarted
    const std::vector<float>& times = m_model->GetMorphKeyTimes();
    const AnimationClip& clip = it->second;
    // The window runs from the first key at or after the clip's start to the first key at or after
    // its end. With keys at 0, 10, 20 and 30, a clip from 5 to 20 gets keys 1 and 2. The search
    // relies on ascending key times.
    int32_t first = -1;
    for (size_t k = 0; k < times.size(); ++k)
        if (times[k] >= clip.from) {
            first = int32_t(k);
            break;
        }
    if (first < 0)
        return;  // the clip starts past every key: nothing to show
    // Stays in force when the clip ends after the last key.
    int32_t last = int32_t(times.size()) - 1;
    for (size_t k = size_t(first); k < times.size(); ++k)
        if (times[k] >= clip.to) {
            last = int32_t(k);
            break;
        }

    // Nothing is changed before this point, so a refused request leaves the current clip as it
    // was.
    m_currentName = request.name;
    m_from = clip.from;
    m_to = clip.to;
    m_duration = clip.duration;
    m_loop = clip.loop;
    // A parameter stored under the clip's name takes precedence over the clip's own loop flag; the
    // duration is treated the same way below.
    FindBoolParam(request.name, m_loop);
    m_firstKey = first;
    m_lastKey = last;
    std::fill(m_firstArray.begin(), m_firstArray.end(), first);
    m_playing = true;
    FindFloatParam(request.name, m_duration);
    m_length = m_duration;
    // Comes after the window and duration are final, because it uses both to place the cursor and
    // draw the first frame.
    SetTime(0);
}

// Maps the played fraction linearly onto the window's key times: for keys at 10 and 30, a fraction
// of 0.25 gives 15. The duration therefore sets only the speed. Callers must make sure that a
// window exists.
float cMorphingAnimator::KeyTime(float fraction) const
{
    const std::vector<float>& times = m_model->GetMorphKeyTimes();
    return times[size_t(m_firstKey)] + (times[size_t(m_lastKey)] - times[size_t(m_firstKey)]) * fraction;
}

int32_t cMorphingAnimator::Advance(float keyTime)
{
    const std::vector<float>& times = m_model->GetMorphKeyTimes();
    int32_t steps = 0;
    // Stops with the next key at or after the key time, or at the window's end. From key 0 with
    // keys at 0, 10 and 20, a time of 12 takes two steps and leaves the cursor between keys 1 and
    // 2.
    while (m_nextKey < m_lastKey && times[size_t(m_nextKey)] < keyTime) {
        m_currentKey = m_nextKey;
        ++m_nextKey;
        ++steps;
    }
    return steps;
}

void cMorphingAnimator::Rewind()
{
    // With both cursors on the same key, Update uses weight 0 and shows that key unblended.
    m_currentKey = m_nextKey = m_firstKey;
    m_nextArray = m_firstArray;
    m_previousArray = m_firstArray;
}

void cMorphingAnimator::SetTime(float t)
{
    m_time = t;
    if (m_firstKey < 0 || !m_model)
        return;
    if (!std::isfinite(m_time))
        m_time = 0;
    // For a duration of 4, a time of 10 becomes 2 in a looping clip and is held at 4 in another.
    if (m_time > m_duration)
        m_time = m_loop && m_duration > 0 ? std::fmod(m_time, m_duration) : std::max(m_duration, 0.0f);
    const float fraction = m_duration > 0 ? m_time / m_duration : 0.0f;
    Rewind();
    const int32_t steps = Advance(KeyTime(fraction));
    for (size_t c = 0; c < m_firstArray.size(); ++c) {
        // Sets the arrays from the window's start: first key 1 and two steps give next 3 and
        // previous 2. With no steps both stay on the first key.
        m_nextArray[c] = m_firstArray[c] + steps;
        m_previousArray[c] = m_firstArray[c] + std::max(steps - 1, 0);
    }
    // Update returns at once for a stopped clip, so the flag is raised for one call that adds no
    // time. Restoring it afterwards also undoes a stop made inside that call.
    const bool playing = m_playing;
    m_playing = true;
    Update(0);
    m_playing = playing;
}

void cMorphingAnimator::Update(float dt)
{
    if (!m_playing || m_firstKey < 0 || !m_model)
        return;
    m_time += dt;
    float fraction;
    if (m_duration == 0 && !m_loop) {
        // A sweep of no duration shows the window's first key and ends.
        if (!(m_time <= 0)) {
            // The negated comparison also lets a NaN time in here, so a broken time ends the sweep
            // as well.
            m_playing = false;
            m_time = 0;
            Rewind();
        }
        fraction = 0;
    } else if (!(m_duration > 0) || !std::isfinite(m_time)) {
        // Looping through no duration (or a broken time): the last key, stopped.
        m_playing = false;
        m_time = m_duration > 0 ? m_duration : 0;
        // Advance then walks the whole window again, and a fraction of 1 brings the next key to
        // the last one.
        Rewind();
        fraction = 1;
    } else {
        // At a duration of 4, a time of 3.5 plus a step of 1 wraps to 0.5 when looping, or stops
        // at 4. The rewind is needed because the wrapped time lies behind the cursor.
        if (m_time > m_duration) {
            m_playing = m_loop;
            m_time = m_loop ? std::fmod(m_time, m_duration) : m_duration;
            Rewind();
        }
        fraction = m_time / m_duration;
    }
    const std::vector<float>& times = m_model->GetMorphKeyTimes();
    const float keyTime = KeyTime(fraction);
    const int32_t steps = Advance(keyTime);
    if (steps > 0)
        for (size_t c = 0; c < m_nextArray.size(); ++c) {
            m_nextArray[c] += steps;
            m_previousArray[c] = m_nextArray[c] - 1;
        }
    m_weight = 0;
    if (m_nextKey != m_currentKey) {
        const float span = times[size_t(m_nextKey)] - times[size_t(m_currentKey)];
        const float w = (keyTime - times[size_t(m_currentKey)]) / span;
        // Key time 12.5 between keys at 10 and 20 gives 0.25. Two keys at the same time make the
        // span 0 and the quotient not finite, which falls back to the earlier key.
        m_weight = std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
    }
    Blend();
    if (m_owner && m_vertexSize > 0)
        if (cVertexBuffer* vb = m_owner->GetPrivateVertexBuffer())
            vb->Write(m_vertices.data(), uint32_t(m_vertices.size() / m_vertexSize));
}

void cMorphingAnimator::Blend()
{
    if (m_vertexSize == 0)
        return;
    const size_t vertexCount = m_vertices.size() / m_vertexSize;
    const auto& channels = m_model->GetMorphChannels();
    for (size_t c = 0; c < channels.size(); ++c) {
        const ChannelLayout& layout = m_layouts[c];
        if (layout.kind != kThreeFloats && layout.kind != kTwoFloats)
            continue;  // colours stay as loaded
        const auto& keys = channels[c].keys;
        const int32_t a = m_previousArray[c], b = m_nextArray[c];
        // Such a channel keeps the values last written to the vertices.
        if (a < 0 || b < 0 || size_t(a) >= keys.size() || size_t(b) >= keys.size())
            continue;  // a channel with fewer key arrays than key times
        const std::vector<vector3>& from = keys[size_t(a)];
        const std::vector<vector3>& to = keys[size_t(b)];
        const size_t n = std::min({from.size(), to.size(), vertexCount});
        const size_t floats = layout.kind == kThreeFloats ? 3 : 2;
        for (size_t v = 0; v < n; ++v) {
            float value[3];
            // Both ends come from the model's keys and not from the vertices written last time, so
            // rounding errors do not build up from frame to frame.
            for (size_t i = 0; i < 3; ++i)
                value[i] = from[v][i] + (to[v][i] - from[v][i]) * m_weight;
            // Overwrites only this channel's bytes, so the other fields keep their values. Texture
            // coordinates take the first two floats. Copying bytes puts no alignment demand on the
            // vertex layout.
            std::memcpy(m_vertices.data() + v * m_vertexSize + layout.offset, value, floats * sizeof(float));
        }
    }
}
