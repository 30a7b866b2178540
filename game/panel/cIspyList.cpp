/*
 * Runs the word list on one attached page: words are given to the page's text lines, counted down
 * as objects are found, then faded out while the later lines slide up. Attach gathers the lines
 * and their home positions, Fill adds words, ItemFound counts them off and queues a fade, and
 * Update plays the fades and slides, calling RemoveWord when a fade ends. An entry, its shown line
 * and its home position share one index, so a removal must shift them together. The page and its
 * lines are held as plain pointers and must outlive the attachment.
 */
#include "game/panel/cIspyList.h"

#include <algorithm>

#include "engine/core/StringFunctions.h"
#include "engine/scene/ObjectColor.h"
#include "engine/scene/cObject.h"

namespace {

vector3 LocalTranslation(const cObject* object)
{
    const matrix& m = object->GetTransform().GetLocal();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

vector3 WorldTranslation(const cObject* object)
{
    const matrix& m = object->GetTransform().GetWorld();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// The world matrix with its translation's x and y (and z unless keepZ) replaced.
void MoveWorld(cObject* object, const vector3& to, bool keepZ)
{
    matrix world = object->GetTransform().GetWorld();
    world.m[3][0] = to.x;
    world.m[3][1] = to.y;
    if (!keepZ)
        world.m[3][2] = to.z;
    object->GetTransform().SetWorldMatrix(world);
}

} // namespace

cIspyList::cIspyList() { m_crossoutSound.Assign("crossout"); }

cIspyList::~cIspyList() = default;

// With "Key", a count of 3 gives "Key x3" and a count of 1 gives "Key"; an empty text gives the
// bare number.
std::string cIspyList::ShownText(const std::string& text, int count)
{
    if (text.empty())
        return IntToString(count);
    return count >= 2 ? text + " x" + IntToString(count) : text;
}

void cIspyList::Attach(cObject* page, const std::string& prefix)
{
    if (page == m_page)
        return;
    // Reset must run while m_page and m_allLines still describe the old page, as it moves that
    // page's lines home.
    Reset();
    m_page = page;
    if (!page)
        return;
    page->GetHierarchy().CollectNumbered(m_allLines, prefix, 0);
    m_freeLines = m_allLines;
    for (const cObject* line : m_allLines)
        m_homePositions.push_back(LocalTranslation(line));
}

void cIspyList::Fill(const std::string& name, const std::string& text)
{
    // Objects with the same text share one entry: a second "Key" adds its name, raises the count
    // to 2 and uses no further line.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        cIspyEntry& entry = m_entries[i];
        if (entry.text != text)
            continue;
        ++entry.count;
        entry.names.push_back(name);
        if (i < m_shownLines.size())
            m_shownLines[i]->SetProperty("text", ShownText(entry.text, entry.count));
        return;
    }
    if (m_freeLines.empty()) {
        // No line names it: the page's picture of it, if there is one, is its
        // place on the list from the start, faint until it is found.
        if (cObject* picture = m_page ? m_page->FindChild(name) : nullptr) {
            picture->SetVisible(true);
            SetAlpha(picture, kToFindAlpha);
        }
        return;
    }
    m_entries.push_back({text, {name}, 1});
    cObject* line = m_freeLines.back();
    m_freeLines.pop_back();
    line->SetProperty("text", text.empty() ? std::string("1") : text);
    line->GetAnimationControl().Play("reset");
    m_shownLines.push_back(line);
    // Lines are taken from the back of the free list but placed by word order, so the first word
    // sits at home 0 whichever line shows it.
    const vector3& home = m_homePositions[m_shownLines.size() - 1];
    matrix local = line->GetTransform().GetWorld();
    local.m[3][0] = home.x;
    local.m[3][1] = home.y;
    local.m[3][2] = -200.0f;
    line->GetTransform().SetLocal(local);
    // A reused line may have been left transparent by its last fade.
    SetAlpha(line, 1.0f);
}

cObject* cIspyList::ItemFound(const std::string& name)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        cIspyEntry& entry = m_entries[i];
        if (std::find(entry.names.begin(), entry.names.end(), name) == entry.names.end())
            continue;
        --entry.count;
        cObject* line = i < m_shownLines.size() ? m_shownLines[i] : nullptr;
        // Only a count of exactly 0 queues a fade. A count below 0 ends here too, so a word
        // already fading is not queued a second time.
        if (entry.count != 0) {
            if (line)
                line->SetProperty("text", entry.count < 1 ? ShownText(entry.text, entry.text.empty() ? entry.count : 1)
                                                          : ShownText(entry.text, entry.count));
            return nullptr;
        }
        if (line) {
            // A texture-frame clip plays without taking its name: a line
            // that plays anything right after "complete" has that animation.
            line->GetAnimationControl().Play("complete");
            if (line->GetAnimationControl().IsAnyPlaying() && cSoundPlayer::HasInstance())
                cSoundPlayer::GetInstance()->Play(m_crossoutSound, false);
        }
        m_fades.push_back({int(i), kFadeTime});
        return nullptr;
    }
    return m_page ? m_page->FindChild(name) : nullptr;
}

void cIspyList::Update(float dt)
{
    for (size_t k = 0; k < m_slides.size();) {
        cIspySlide& slide = m_slides[k];
        slide.time -= dt;
        const float share = slide.duration > 0.0f ? dt / slide.duration : 1.0f;
        MoveWorld(slide.object, WorldTranslation(slide.object) + slide.step * share, false);
        if (slide.time <= 0.0f) {
            MoveWorld(slide.object, slide.end, true);
            m_slides.erase(m_slides.begin() + std::ptrdiff_t(k));
            continue;
        }
        ++k;
    }
    for (size_t k = 0; k < m_fades.size();) {
        cIspyFade& fade = m_fades[k];
        cObject* line = size_t(fade.index) < m_shownLines.size() ? m_shownLines[size_t(fade.index)] : nullptr;
        // The fade's time does not start to run until the line's animation has finished.
        if (line && line->GetAnimationControl().IsAnyPlaying()) {
            ++k;
            continue;
        }
        fade.time -= dt;
        if (line)
            SetAlpha(line, std::clamp(2.0f * fade.time, 0.0f, 1.0f));
        if (fade.time > 0.0f) {
            ++k;
            continue;
        }
        // The index is copied before the erase destroys the fade. Later fades then move down with
        // their words: after word 1 goes, a fade for word 3 means word 2.
        const int index = fade.index;
        m_fades.erase(m_fades.begin() + std::ptrdiff_t(k));
        RemoveWord(index);
        for (cIspyFade& other : m_fades)
            if (other.index > index)
                --other.index;
    }
}

void cIspyList::RemoveWord(int i)
{
    const size_t index = size_t(i);
    for (size_t j = index + 1; j < m_shownLines.size() && j < m_homePositions.size(); ++j) {
        cObject* line = m_shownLines[j];
        const vector3 step = m_homePositions[j - 1] - m_homePositions[j];
        auto slide = std::find_if(m_slides.begin(), m_slides.end(), [&](const cIspySlide& s) { return s.object == line; });
        // A line already sliding gets the next step added to its end and more time, so it goes on
        // to the new home without a second slide.
        if (slide != m_slides.end()) {
            slide->step = slide->step + step;
            slide->end = slide->end + step;
            slide->time += kSlideTime;
            slide->duration += kSlideTime;
        } else {
            m_slides.push_back({step, WorldTranslation(line) + step, line, kSlideTime, kSlideTime});
        }
    }
    // Erased only after the slides are set up, since the loop above uses the indexes from before
    // the removal.
    if (index < m_entries.size())
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(index));
    if (index < m_shownLines.size()) {
        m_freeLines.push_back(m_shownLines[index]);
        m_shownLines.erase(m_shownLines.begin() + std::ptrdiff_t(index));
    }
}

void cIspyList::Clear()
{
    // Reset does not touch the texts, so they are emptied while m_shownLines still lists the
    // lines.
    for (cObject* line : m_shownLines) {
        line->SetProperty("text", std::string());
        m_freeLines.push_back(line);
    }
    m_shownLines.clear();
    Reset();
}

void cIspyList::ClearFor(cObject* page)
{
    // For a page that is not attached nothing happens, so removing an old page keeps the words of
    // the current one.
    if (m_page && m_page == page)
        Clear();
}

void cIspyList::Reset()
{
    m_slides.clear();
    m_fades.clear();
    m_entries.clear();
    // The lines go back home because a later Attach reads their local positions as the homes; a
    // line left in mid-slide would shift the list.
    if (m_page) {
        for (size_t k = 0; k < m_allLines.size() && k < m_homePositions.size(); ++k) {
            matrix home;
            MatrixTranslation(home, m_homePositions[k]);
            m_allLines[k]->GetTransform().SetLocal(home);
        }
    }
    // With no page set, attaching the same page again gathers its lines afresh instead of
    // returning early.
    m_page = nullptr;
    m_freeLines.clear();
    m_shownLines.clear();
    m_homePositions.clear();
    m_allLines.clear();
}
