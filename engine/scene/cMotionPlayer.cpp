/*
 * Turns a clip name and elapsed time into a local matrix and colour for one transform. Play picks
 * a clip and calls SetTime, which finds the clip's key window and the pair of keys around the
 * time, then runs Update with a zero step. Update advances the time, moves the pair along and
 * hands a blend weight to WritePose. Window and pair persist between frames, so the search goes on
 * from the last keys. The target is held by plain pointer and must stay alive while the player
 * writes to it.
 */
#include "engine/scene/cMotionPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/cTransform.h"

namespace {

float Lerp(float a, float b, float w)
{
    return a + (b - a) * w;
}

} // namespace

cMotionPlayer::cMotionPlayer(cTransform* target, const cMotionHandle& motion) : m_motion(motion), m_target(target)
{
    Rebase(target ? target->GetLocal() : matrix());
}

cMotionPlayer::~cMotionPlayer() = default;

void cMotionPlayer::AddClips(const std::vector<MotionClipRecord>& clips)
{
    // m_currentClip points into this map, whose elements stay put on insertion, so clips can be
    // added during play; a record with the current clip's name changes that clip in place.
    for (const MotionClipRecord& record : clips)
        m_clips[record.name] = Clip{record.first, record.last, record.length, record.loop};
}

void cMotionPlayer::Rebase(const matrix& local)
{
    float lengths[3];
    bool allNonZero = true;
    for (int r = 0; r < 3; ++r) {
        lengths[r] = Vec3Length(local.m[r]);
        allNonZero = allNonZero && lengths[r] != 0.0f;
    }
    m_baseScale = vector3(lengths[0], lengths[1], lengths[2]);
    matrix rotation;
    // A row of length 0 cannot be divided by its length, so one such row leaves the whole rotation
    // at its default value.
    if (allNonZero)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rotation.m[r][c] = local.m[r][c] / lengths[r];
    quaternion q;
    QuaternionFromMatrix(q, rotation);
    // The detour through a unit quaternion drops any skew that dividing by the row lengths leaves
    // behind.
    QuaternionNormalize(q, q);
    MatrixFromQuaternion(m_baseRotation, q);
    m_baseTranslation = vector3(local.m[3][0], local.m[3][1], local.m[3][2]);
}

void cMotionPlayer::Play(const std::string& name)
{
    auto it = m_clips.find(name);
    if (it == m_clips.end() || !m_motion)
        return;
    if (m_currentClip && m_currentClip->loop && m_playing && &it->second == m_currentClip)
        return;
    m_currentClip = &it->second;
    m_forward = true;
    m_playing = true;
    m_currentName = name;
    SetTime(0);
}

void cMotionPlayer::Resume()
{
    // A non-looping clip that already ran forwards to its end is only flagged as playing here; the
    // next forward Update stops it again.
    if (!m_currentName.empty())
        m_playing = true;
}

void cMotionPlayer::SetLoop(const std::string& name, bool loop)
{
    auto it = m_clips.find(name);
    if (it != m_clips.end())
        it->second.loop = loop;
}

float cMotionPlayer::GetLength(const std::string& name) const
{
    auto it = m_clips.find(name);
    return it == m_clips.end() ? 0.0f : it->second.length;
}

const MotionData* cMotionPlayer::Keys() const
{
    const MotionData* data = m_motion ? m_motion->GetData() : nullptr;
    return data && !data->keyTimes.empty() ? data : nullptr;
}

void cMotionPlayer::SetTime(float t)
{
    m_time = t;
    if (!m_currentClip)
        return;
    const Clip& clip = *m_currentClip;
    // With length 2, a jump to 5 lands at 1 when the clip loops and at 2 when it does not. A jump
    // to exactly 2 passes unchanged, and the Update call below wraps or ends it when playing
    // forwards.
    if (t > clip.length)
        // A clip of length 0 has nothing to wrap over: it stays at its end.
        m_time = clip.loop && clip.length > 0 ? std::fmod(t, clip.length) : clip.length;

    if (const MotionData* keys = Keys()) {
        const std::vector<float>& times = keys->keyTimes;
        const int lastIndex = int(times.size()) - 1;
        // A length of 0 counts as the clip's end. A clip from 10 to 20 on the key axis with length
        // 5 looks, at time 2, for key time 14.
        const float fraction = clip.length == 0 ? 1.0f : m_time / clip.length;
        const float keyTime = clip.first + (clip.last - clip.first) * fraction;

        // Key times 0, 1, 2, 3 and a clip from 0.5 to 2 give the window 1 to 2. The index bounds
        // in both loops leave at least one key even when none lies inside the clip.
        m_windowFirst = 0;
        while (m_windowFirst < lastIndex && times[m_windowFirst] < clip.first)
            ++m_windowFirst;
        m_windowLast = lastIndex;
        while (m_windowLast > m_windowFirst && times[m_windowLast] > clip.last)
            --m_windowLast;

        m_next = m_previous = m_windowFirst;
        // Stops at the first key not before the wanted time, or at the window's end, with
        // m_previous one behind. The two stay equal when the first key already satisfies this.
        while (m_next != m_windowLast && times[m_next] < keyTime) {
            m_previous = m_next;
            ++m_next;
        }
    }

    // The pose of the new time at once, whatever the playing flag.
    const bool wasPlaying = m_playing;
    // Update returns at once when not playing, so the flag is raised for this call. Combining it
    // with the old value afterwards keeps a paused player paused and keeps a stop made by Update.
    m_playing = true;
    Update(0.0f);
    m_playing = wasPlaying && m_playing;
}

void cMotionPlayer::Update(float dt)
{
    if (!m_playing || !m_currentClip)
        return;
    const Clip& clip = *m_currentClip;
    const MotionData* keys = Keys();

    if (m_forward) {
        m_time += dt;
        // Tested before the wrap, because fmod by 0 gives no number; such a clip ends on its first
        // step even when it loops.
        if (clip.length == 0) {
            m_playing = false;
        } else if (m_time >= clip.length) {
            if (clip.loop) {
                m_time = std::fmod(m_time, clip.length);
                // The forward search only moves up, so after a wrap it has to begin again at the
                // window's first key.
                m_next = m_previous = m_windowFirst;
            } else {
                m_playing = false;
                m_time = clip.length;
            }
        }
    } else {
        m_time -= dt;
        if (clip.length == 0) {
            m_playing = false;
        } else if (m_time <= 0) {
            if (clip.loop) {
                // Going back past 0 enters again from the end: with length 2, a time of -0.5
                // becomes 1.5.
                m_time = clip.length - std::fmod(-m_time, clip.length);
                m_next = m_previous = m_windowLast;
            } else {
                m_playing = false;
                m_time = 0;
            }
        }
    }
    if (!keys)
        return;

    // The key indices stay inside the key times whatever happened to the
    // motion since the window was found (a reload may bring fewer keys).
    const std::vector<float>& times = keys->keyTimes;
    const int lastIndex = int(times.size()) - 1;
    auto inside = [lastIndex](int& i) { i = std::clamp(i, 0, lastIndex); };
    inside(m_windowFirst);
    inside(m_windowLast);
    inside(m_next);
    inside(m_previous);

    const float fraction = clip.length == 0 ? 1.0f : m_time / clip.length;
    const float keyTime = times[m_windowFirst] + (times[m_windowLast] - times[m_windowFirst]) * fraction;
    if (m_forward) {
        while (m_next != m_windowLast && m_next < lastIndex && times[m_next] < keyTime) {
            m_previous = m_next;
            ++m_next;
        }
    } else {
        // Backwards, m_previous is the key being approached: it moves down until it is no later
        // than the key time, and m_next follows one above.
        while (m_previous != m_windowFirst && m_previous > 0 && times[m_previous] > keyTime) {
            m_next = m_previous;
            --m_previous;
        }
        m_previous = std::max(m_previous, m_windowFirst);
    }

    float weight = 0.0f;
    // Both indices on one key leave the weight at 0, which shows that key as it is. Between keys
    // at 2 and 4, a key time of 2.5 gives 0.25.
    if (m_next != m_previous) {
        const float span = times[m_next] - times[m_previous];
        // Outside 0..1 where the clip's ends are not key times: the pose
        // follows the keys' line beyond them. Only what gives no pose is
        // replaced: two keys at one time (the later one holds), no number.
        weight = (keyTime - times[m_previous]) / span;
        if (!std::isfinite(weight))
            weight = span == 0.0f ? 1.0f : 0.0f;
    }
    WritePose(*keys, weight);
}

void cMotionPlayer::WritePose(const MotionData& keys, float w)
{
    if (!m_target)
        return;
    const size_t next = size_t(m_next), previous = size_t(m_previous);
    // Both keys must exist in the channel: for keys 4 and 5, a channel of five keys is left out of
    // this pose.
    auto has = [next, previous](const std::vector<MotionKey>& channel) {
        return next < channel.size() && previous < channel.size();
    };

    matrix pose;
    bool written = false;
    if (has(keys.rotations)) {
        quaternion q;
        QuaternionSlerp(q, keys.rotations[previous].v, keys.rotations[next].v, w);
        MatrixFromQuaternion(pose, q);
        written = true;
    }
    // Starting from the stored base each time keeps offsets from piling up over frames: base 2
    // with offsets 0 and 1 at weight 0.5 gives 2.5.
    vector3 scale = m_baseScale;
    if (has(keys.scales)) {
        const float* a = keys.scales[previous].v;
        const float* b = keys.scales[next].v;
        scale = vector3(m_baseScale.x + Lerp(a[0], b[0], w), m_baseScale.y + Lerp(a[1], b[1], w),
                        m_baseScale.z + Lerp(a[2], b[2], w));
        written = true;
    }
    // Only the first three rows are scaled, so the translation in the fourth keeps its own size.
    for (int c = 0; c < 4; ++c) {
        pose.m[0][c] *= scale.x;
        pose.m[1][c] *= scale.y;
        pose.m[2][c] *= scale.z;
    }
    if (has(keys.positions)) {
        const float* a = keys.positions[previous].v;
        const float* b = keys.positions[next].v;
        for (int c = 0; c < 3; ++c)
            pose.m[3][c] = Lerp(a[c], b[c], w);
        written = true;
    } else {
        // A turn or a swell without positions stays where the object stands.
        pose.m[3][0] = m_baseTranslation.x;
        pose.m[3][1] = m_baseTranslation.y;
        pose.m[3][2] = m_baseTranslation.z;
    }
    // A motion with colour keys alone never sets the flag, so the target's matrix stays untouched.
    if (written)
        m_target->SetLocal(pose * m_baseRotation);

    if (has(keys.colours)) {
        const float* a = keys.colours[previous].v;
        const float* b = keys.colours[next].v;
        // The file keeps red, green, blue, alpha; the engine alpha, red, green, blue.
        const float argb[4] = {Lerp(a[3], b[3], w), Lerp(a[0], b[0], w), Lerp(a[1], b[1], w), Lerp(a[2], b[2], w)};
        m_target->SetColor(argb);
    }
}
