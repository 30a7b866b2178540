/*
 * Lets the player move the parts of a statue between two poses in an order the parts impose on
 * each other, then opens doors and wins. ProcessInput finds the pressed part, checks it against
 * the poses kept by part name in m_poses, starts its clips and works out m_done afresh. Update
 * acts once the clips have stopped: one call starts the doors, a later one the victory.
 */
#include "game/minigames/statue/cStatueGame.h"

#include <cstring>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr const char* kFirst = "hit1";
constexpr const char* kSecond = "hit2";

bool IsFeather(const std::string& name)
{
    for (const char* feather : {"1_pero", "2_pero", "3_pero", "4_pero", "5_pero"})
        if (name == feather)
            return true;
    return false;
}

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cStatueGame(owner);
}

} // namespace

cStatueGame::cStatueGame(cObject* owner) : cMiniGame("statue", owner)
{
    m_body.Reset(FindChild("body"));
    if (!m_body.Get())
        LOG_ERROR("statue: the scene has no \"body\"; nothing can be moved");
    GetSoundHandle("stone_take").Assign("stone_take");
}

void cStatueGame::Show()
{
    cMiniGame::Show();
    m_poses.clear();
    m_done = false;
    m_opened = false;
}

cObject* cStatueGame::PickPart(cObject* object)
{
    // Covers a scene without a body, for which ProcessInput passes null.
    if (!object)
        return nullptr;
    // A child is tested before its own children; the object passed in is not tested itself.
    for (cObject* child : object->GetHierarchy().GetChildren()) {
        if (IsHitByPickRay(child))
            return child;
        if (cObject* below = PickPart(child))
            return below;
    }
    return nullptr;
}

std::string cStatueGame::GetPose(const std::string& part) const
{
    const auto it = m_poses.find(part);
    return it == m_poses.end() ? std::string() : it->second;
}

bool cStatueGame::AllInFirstPose(std::initializer_list<const char*> parts) const
{
    for (const char* part : parts)
        if (GetPose(part) != kFirst)
            return false;
    return true;
}

bool cStatueGame::ProcessInput()
{
    if (IsVictory() || IsClipPlaying() || !IsLeftPressed())
        return false;
    cObject* part = PickPart(m_body.Get());
    if (!part)
        return false;
    const std::string name = part->GetName();
    // For a part not yet moved this adds an empty entry, which GetPose reports as "" just like a
    // missing one.
    const std::string pose = m_poses[name];
    const bool headUp = GetPose("head") == kFirst;
    bool allowed;
    if (name == "head")
        allowed = AllInFirstPose({"1_pero", "2_pero", "3_pero", "4_pero", "5_pero"});
    else if (IsFeather(name))
        allowed = !headUp;
    else
        allowed = headUp;
    if (!allowed)
        return false;
    // An unmoved part goes to "hit1" first: presses on "head" play "head_hit1", then "head_hit2",
    // then "head_hit1" again.
    const char* next = pose.empty() || pose == kSecond ? kFirst : kSecond;
    const std::string clip = name + "_" + next;
    part->GetAnimationControl().Play(clip);
    part->GetMotionControl().Play(clip);
    // A part without that clip stays as it is.
    if (!part->GetMotionControl().IsPlaying(clip))
        return false;
    PlaySound("stone_take", false, true);
    m_poses[name] = next;
    // The arms keep their poses when the head is lowered, so the completing press may fall on the
    // head as well as on an arm.
    m_done = AllInFirstPose({"1_pero", "2_pero", "3_pero", "4_pero", "5_pero", "head", "l_arm", "r_arm"});
    return false;
}

void cStatueGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (!m_done || IsClipPlaying())
        return;
    if (!m_opened) {
        GetMotionControl().Play("open_doors");
        GetAnimationControl().Play("open_doors");
        m_opened = true;
    } else if (!IsVictory()) {
        StartVictoryWithSound();
    }
}

void RegisterStatueGame()
{
    cMiniGameFactory::Provide("statue", &Create);
}
