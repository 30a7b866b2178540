#pragma once
// The map with its diary page: one button per location the player has opened
// ("1", "2", ... for the progress's location indices 0, 1, ...), a pin
// ("location1", ...; "location0" for no selection) and the diary text
// ("diary_text", text "diary\locationN") of the selected one, and "close".
//
// Two modes. Browse (the panel's map button): closing returns to the
// location and its music. Loading (every location change and the game
// start): "close" is enabled only once the location loader is idle, and
// closing shows the location it built (cLocationInterface::sPendingShow).
// Writing N to the int property "complete" opens location N and announces
// it ("hide", then its button selected, then "show").
//
// One map, built by the loading thread into the "map_effect" page's
// "rt/target"; registered as the game's map (cGameServices::Map).

#include <string>
#include <vector>

#include "engine/gui/WidgetSupport.h"
#include "engine/scene/cObjectWatch.h"
#include "game/core/cMapFormInterface.h"
#include "game/screens/cGameForm.h"

class cMapForm : public cGameForm, public cMapFormInterface {
public:
    // In loading mode the appearing lasts at least this long.
    static constexpr float kAppearDelay = 1.5f;

    explicit cMapForm(cForm* mapEffect);
    ~cMapForm() override;

    // cMapFormInterface
    cForm* GetForm() override { return this; }
    bool IsOpen() override { return m_isOpen; }
    void SetNextShowIsLoading(bool loading) override { m_nextShowIsLoading = loading; }
    void SetNextShowPage(int number) override { m_nextShowPage = number; }

    // "on_click" of every button: selects it (null: nothing selected).
    void SelectLocation(cObject* button);
    // The setter of "complete": location N (1 for the first) is opened.
    void AddOpenedLocation(int number);
    // "on_click" of "close".
    void OnCloseClick(cObject* sender);

    // cForm
    void OnLoaded() override;
    bool ProcessInput() override { return false; }
    void Update(float dt) override;
    bool IsAppearFinished(float dt) override;
    bool IsDisappearFinished(float dt) override;
    void SetStateValue(int state) override;
    void Show() override;
    void Hide() override;

    cForm* GetMapEffect() const { return m_mapEffect.Get(); }
    const std::vector<cObject*>& GetButtons() const { return m_buttons; }
    const std::vector<cObject*>& GetPins() const { return m_pins; }
    cObject* GetSelected() const { return m_selected; }
    cObject* GetDiaryText() const { return m_diaryText; }
    bool IsLoadingMode() const { return m_loadingMode; }
    bool IsNextShowLoading() const { return m_nextShowIsLoading; }
    int GetAnnounceState() const { return m_announceState; }

    // The one map, or null.
    static cMapForm* GetInstance() { return sInstance.Get(); }

private:
    static cObjectWatch<cMapForm> sInstance;

    int IndexOf(cObject* button) const;
    // The button of the newest opened location, or null.
    cObject* NewestButton() const;
    void PlayBoth(const std::string& clip);
    void StopBoth(const std::string& clip);
    bool IsPlayingEither(const std::string& clip);

    cObjectWatch<cForm> m_mapEffect;
    std::vector<cObject*> m_buttons;
    std::vector<cObject*> m_pins;
    cObject* m_diaryText = nullptr;
    cObject* m_selected = nullptr;
    int m_announceState = 0;
    bool m_announceRevealed = false;
    bool m_loadCompleteHandled = false;
    cSoundHandle m_mapMusic;
    bool m_loadingMode = true;
    bool m_nextShowIsLoading = true;
    // The location number the next Show opens at (0: the newest page).
    int m_nextShowPage = 0;
    float m_appearDelay = 0.0f;
};
