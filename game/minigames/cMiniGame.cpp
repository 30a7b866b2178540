#include "game/minigames/cMiniGame.h"

#include <algorithm>
#include <cstring>

#include "engine/forms/cProfileManager.h"
#include "engine/gui/cPressTracker.h"
#include "engine/input/cInputManager.h"
#include "engine/math/cBoundingBox.h"
#include "engine/render/cGraphics.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/core/MainThreadServices.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/minigames/cSpecialEffect.h"
#include "platform/input/KeyCodes.h"

namespace {

constexpr const char* kFill = "fill";

// The game's camera draws the game; the pointer keeps the ray of the camera
// outside the game. Both map the screen alike, and only the outer ray
// reaches the border, which lies in front of this camera's near plane.
class cMiniGameCamera : public cCameraObject {
public:
    using cCameraObject::cCameraObject;
    void UpdatePickRay() override {}
};

} // namespace

cMiniGame::cMiniGame(const std::string& name, cObject* owner) : cForm(name, owner, false)
{
    BoxSetEmpty(m_playRect);
    auto* camera = new cMiniGameCamera("camera", this);
    // Over the logical screen, the eye at (0, 0, -1500).
    camera->GetCamera().SetScreenView(1024.0f, 768.0f, -1500.0f);
    m_camera = camera;
    // A missing scene is logged; the game then has only its camera.
    LoadScene(name, false);

    BindChild("border/close", "on_click", [this](cObject* sender) { OnCloseClick(sender); });
    BindChild("border/skip", "on_click", [this](cObject* sender) { OnSkipClick(sender); });

    if (cObject* border = FindChild("border")) {
        m_border = border;
        border->SetLayer(10);
        matrix& local = border->GetTransform().GetLocalMatrix();
        local.m[3][2] = -1000.0f;
        RefreshTransforms();
        m_closeButton = border->FindChild("close");
        SetPlayRectFrom(border);
    } else {
        cGraphics::GetViewportBounds(m_playRect);
    }
    GetSoundHandle("victory").Assign("victory");
    if (cObject* description = FindByPath("border/description"))
        description->SetProperty("text_id", "minigame\\" + name);
    m_outsideClickCloses = m_border.Get() != nullptr;
}

cMiniGame::~cMiniGame()
{
    m_sounds.clear();
}

void cMiniGame::Show()
{
    m_closed = false;
    SetLocalColour(this, 1, 1, 1, 1);
    GamePanel().SetHintEnabled(false);
    m_clickDelay = kClickDelay;

    GetMotionControl().Play("start");
    if (cMotionPlayer* player = GetMotionControl().GetPlayer())
        player->Update(0.0f);
    GetAnimationControl().Play("start");

    m_result.clear();
    m_victoryCountdown = 0;
    m_skipComplete = false;
    m_victory = false;
    // A "game" in a location's first step shows it on the loader thread.
    mainthread::SetCapture(this, true);

    // The fill clips are made current to be measured and held at their start.
    GetMotionControl().Play(kFill);
    GetAnimationControl().Play(kFill);
    GetAnimationControl().StopAll();
    GetMotionControl().StopAll();
    m_skipTime = 0;
    m_fillLength = std::max(GetMotionControl().GetLength(kFill), GetAnimationControl().GetLength(kFill));
    GetAnimationControl().SetPositionOf(kFill, 0.0f);
    GetMotionControl().SetTime(kFill, 0.0f);
    if (cObject* skip = FindByPath("border/skip"))
        skip->SetEnabled(false);

    cForm::Show();
}

void cMiniGame::Hide()
{
    m_closed = true;
    GamePanel().SetHintEnabled(true);
    if (cForm* overlay = cSpecialEffect::Get(); overlay && overlay->IsVisible())
        overlay->Hide();
    cForm::Hide();
    SetCapture(false);
}

void cMiniGame::Update(float dt)
{
    // 1. The need-code conversation has ended: the game takes its input back.
    if (!IsEnabled() && !DialogManager().IsActive()) {
        GamePanel().SetTooltip(std::u16string());
        SetEnabled(true);
        SetCapture(true);
    }
    // 2. The tree and the form's states.
    cForm::Update(dt);
    // 3. The delay before a press outside the frame counts.
    m_clickDelay -= dt;
    // 4. The skip button fills once; a game without "fill" completes at once.
    if (!m_skipComplete) {
        m_skipTime += dt;
        const float fraction = m_fillLength > 0 ? std::min(1.0f, m_skipTime / m_fillLength) : 1.0f;
        GetAnimationControl().SetPositionOf(kFill, fraction);
        GetMotionControl().SetTime(kFill, m_skipTime);
        if (m_fillLength <= m_skipTime) {
            m_skipComplete = true;
            PlayClip("complete");
            if (cObject* skip = FindByPath("border/skip"))
                skip->SetEnabled(true);
        }
    }
    // 5. F3 wins in cheat mode.
    cInputManager* input = cInputManager::GetInstance();
    const bool cheat = cProfileManager::HasInstance() && cProfileManager::GetInstance()->cheatMode;
    if (cheat && input->IsPressed(cInputManager::kKeyboardSlot, platform::key::F3)) {
        m_victory = true;
        m_victoryCountdown = 0;
    }
    // 6. A press outside the play rectangle closes the game.
    if (ShouldCloseOnPress()) {
        Hide();
        return;
    }
    // 7. The countdown of a solved game, which also waits for the overlay.
    if (m_victory) {
        m_victoryCountdown -= dt;
        if (!m_closed && !cSpecialEffect::IsBusy() && m_victoryCountdown < 0) {
            m_result = "win";
            Hide();
        }
    }
}

bool cMiniGame::ShouldCloseOnPress()
{
    if (!(m_clickDelay < 0) || !IsLeftPressed())
        return false;
    // Without the panel outside presses never close the game.
    cGamePanelInterface& panel = GamePanel();
    if (!panel.FormExists() || panel.IsObjectivesOpen())
        return false;
    if (!m_outsideClickCloses || panel.IsFormPicked() || panel.IsPointerOverPanel())
        return false;
    if (m_victory || DialogManager().IsActive())
        return false;
    float segment[6];
    std::memcpy(segment, &cSceneManager::GetInstance()->GetPickRay(), sizeof segment);
    if (SegmentIntersectsBox(m_playRect, segment))
        return false;
    // A press on the close button is the button's.
    return !IsHitByPickRay(m_closeButton.Get());
}

void cMiniGame::CollectRenderList(cRenderList& list, const cCamera** camera)
{
    cObject* border = m_border.Get();
    if (border)
        border->SetVisible(false);
    const cCamera* outer = camera ? *camera : nullptr;
    cForm::CollectRenderList(list, camera);
    if (camera)
        *camera = outer;
    if (border) {
        border->SetVisible(true);
        border->CollectRenderList(list, camera);
    }
}

void cMiniGame::OnCloseClick(cObject*)
{
    Hide();
}

void cMiniGame::OnSkipClick(cObject*)
{
    m_result = "win";
    Hide();
}

void cMiniGame::ShowNeedCode(const std::string& group)
{
    DialogManager().StartDialog(group, "need_code");
    SetEnabled(false);
    mainthread::SetCapture(this, false);
}

cSoundHandle& cMiniGame::GetSoundHandle(const std::string& name)
{
    return m_sounds[name];
}

float cMiniGame::PlaySound(const std::string& name, bool loop, bool overlap)
{
    if (name == "victory") {
        m_result = "win";
        if (cForm* overlay = cSpecialEffect::Get())
            overlay->Show();
    }
    cSoundHandle& sound = GetSoundHandle(name);
    if (!sound)
        return 0.0f;
    // The sound player is the main thread's: a loader thread (a game shown by
    // a location's first step) only queues the sound, and plays nothing yet.
    if (!overlap && !cLocationInterface::IsBuildingThread() && cSoundPlayer::GetInstance()->IsSoundPlaying(sound))
        return 0.0f;
    mainthread::PlaySound(sound, loop);
    cSoundDecoder* decoder = sound->GetDecoder();
    return decoder ? decoder->LengthSeconds() : 0.0f;
}

void cMiniGame::FadeOutSound(const std::string& name, float seconds)
{
    mainthread::FadeOutSound(GetSoundHandle(name), seconds);
}

bool cMiniGame::IsSoundPlaying(const std::string& name)
{
    auto it = m_sounds.find(name);
    return it != m_sounds.end() && it->second && cSoundPlayer::GetInstance()->HasSound(it->second);
}

bool cMiniGame::SetPlayRectFrom(cObject* object)
{
    if (!object)
        return false;
    CopyBox(m_playRect, object->GetBoundingBox());
    BoxTransform(m_playRect, object->GetTransform().GetWorld());
    m_playRect[2] = 0.0f;
    m_playRect[5] = 1.0f;
    return true;
}

bool cMiniGame::IsLeftPressed()
{
    return cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 0);
}

bool cMiniGame::IsLeftDown()
{
    return cInputManager::GetInstance()->IsDown(cInputManager::kMouseSlot, 0);
}

bool cMiniGame::IsClipPlaying() const
{
    return GetAnimationControl().IsAnyPlaying() || GetMotionControl().IsAnyPlaying();
}

void cMiniGame::PlayClip(const std::string& name)
{
    GetMotionControl().Play(name);
    GetAnimationControl().Play(name);
}

float cMiniGame::GetClipLength(const std::string& name) const
{
    return std::max(GetMotionControl().GetLength(name), GetAnimationControl().GetLength(name));
}

void cMiniGame::StartVictory(float seconds)
{
    m_victory = true;
    m_victoryCountdown = seconds;
}

void cMiniGame::StartVictoryWithSound()
{
    m_victoryCountdown = PlaySound("victory", false, true);
    m_victory = true;
}

void cMiniGame::SetShown(cObject* object, bool shown)
{
    if (object)
        object->SetVisible(shown);
}

void cMiniGame::SetLocalColour(cObject* object, float a, float r, float g, float b)
{
    if (!object)
        return;
    const float argb[4] = {a, r, g, b};
    object->GetTransform().SetColor(argb);
}

std::vector<cObject*> cMiniGame::CollectNumbered(const std::string& prefix, int first) const
{
    std::vector<cObject*> out;
    GetHierarchy().CollectNumbered(out, prefix, first);
    return out;
}
