#pragma once
// The word list of a hidden-object search on the panel's notebook page: one
// line per display text, "Key x3" while several objects share it. Finding the
// last object of a word crosses its line out ("complete" and the sound
// "crossout"), fades it over 0.5 s and slides the lines below up into the
// gap; slides that meet accumulate and still land exactly on their homes.
//
// The lines are the page's text objects "<prefix>0", "<prefix>1", ... A
// word's place is its index among the shown words; a line gets the home
// position of that index when it gets a word. An object that no line can
// name is listed by the page's picture of the same name, when it has one:
// shown faint from the start, it comes in whole when the object is found
// (the panel flies it in from the find).
//
// Update runs on the main thread; Attach, Fill and Clear are also reached
// from a loader thread under the panel's lock.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/sound/cSoundPlayer.h"

class cObject;

class cIspyList {
public:
    struct cIspyEntry {
        std::string text;  // UTF-8
        std::vector<std::string> names;
        int count = 0;
    };
    struct cIspyFade {
        int index = 0;
        float time = 0.5f;
    };
    struct cIspySlide {
        vector3 step;
        vector3 end;
        cObject* object = nullptr;
        float time = 0.0f;
        float duration = 0.0f;
    };

    // Seconds a crossed-out word fades and a line takes for one step up.
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kSlideTime = 0.5f;
    // The alpha of a picture on the list whose object is still to find.
    static constexpr float kToFindAlpha = 0.35f;

    cIspyList();
    ~cIspyList();

    // Attaches to a page (the lines "<prefix>N" from 0 up to the first
    // missing number); the page already attached keeps its words.
    void Attach(cObject* page, const std::string& prefix);
    // Lists the object name under text; without a free line it is listed by
    // its picture on the page, or not at all.
    void Fill(const std::string& name, const std::string& text);
    // Lowers the word's count (null), or gives the page's child of that name
    // when no word lists it (null without one).
    cObject* ItemFound(const std::string& name);
    void Update(float dt);
    // Blanks every shown line and detaches.
    void Clear();
    // Clear() when attached to page.
    void ClearFor(cObject* page);
    // Detaches; the lines go back to their homes.
    void Reset();
    bool IsIdle() const { return m_fades.empty() && m_slides.empty(); }

    // The shown text of a word with that count.
    static std::string ShownText(const std::string& text, int count);

    cObject* GetPage() const { return m_page; }
    const std::vector<cIspyEntry>& GetEntries() const { return m_entries; }
    const std::vector<cObject*>& GetShownLines() const { return m_shownLines; }
    const std::vector<vector3>& GetHomePositions() const { return m_homePositions; }
    const std::vector<cIspyFade>& GetFades() const { return m_fades; }
    const std::vector<cIspySlide>& GetSlides() const { return m_slides; }

private:
    // Removes the word at index i (its fade has ended); the later lines slide up.
    void RemoveWord(int i);

    cObject* m_page = nullptr;
    cSoundHandle m_crossoutSound;
    std::vector<vector3> m_homePositions;
    std::vector<cObject*> m_shownLines;
    std::vector<cObject*> m_freeLines;
    std::vector<cObject*> m_allLines;
    std::vector<cIspyEntry> m_entries;
    std::vector<cIspyFade> m_fades;
    std::vector<cIspySlide> m_slides;
};
