// Lights and characters built from a scene of the test's own on the CPU-only
// device, the pointer scripted: the nearer of two hovered lights wins and
// the other fades out; character sets made by "set" and their weighted pick.
#include <gtest/gtest.h>

#include <set>

#include <tuple>

#include "engine/math/Random.h"
#include "engine/graphics/cModelController.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/render/cTexture.h"
#include "engine/scene/cVisual.h"
#include "engine/scene/cSceneResource.h"
#include "game/core/cLocationInterface.h"
#include "game/objects/cCharacter.h"
#include "game/objects/cLight.h"
#include "platform/gpu/DeviceLimits.h"
#include "tests/engine/gui/widget_support.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/ParticleWriter.h"

namespace {

class Objects : public widgettest::WidgetTest {
protected:
    void SetUp() override
    {
        // Two 200 x 100 objects overlapping at (100..200, 0..100), each with a
        // light; two characters of one set and one of another.
        // Mounted once the game's types are registered: a scene's element
        // names become type numbers as it is read.
        own.Write("objects.resource",
                     "<resources><resource name=\"room\" type=\"scene_resource\">"
                     "<geometry name=\"far\" model=\"quad\" local=\"1 0 0 0 1 0 0 0 1 0 0 50\">"
                     "<light name=\"glow\" model=\"quad\" local=\"1 0 0 0 1 0 0 0 1 0 0 -1\"/></geometry>"
                     "<geometry name=\"near\" model=\"quad\" local=\"1 0 0 0 1 0 0 0 1 100 0 40\">"
                     "<light name=\"glow\" model=\"quad\" local=\"1 0 0 0 1 0 0 0 1 0 0 -1\"/></geometry>"
                     "<character name=\"sits\" model=\"quad\" set=\"cat\" prob=\"2\"/>"
                     "<character name=\"sleeps\" model=\"quad\" set=\"cat\"/>"
                     "<character name=\"barks\" model=\"quad\" set=\"dog\"/>"
                     "</resource>"
                     // Characters whose picture (512 wide) is wider than the
                     // device takes, with and without a smaller one, and one
                     // that fits beside a smaller one.
                     "<resource name=\"sizes\" type=\"scene_resource\">"
                     "<character name=\"wide\" model=\"wide\"/><character name=\"bare\" model=\"bare\"/>"
                     "<character name=\"fits\" model=\"fits\"/></resource></resources>");
        // The lights' sparkle: two particles every tenth of a second.
        ParticleSystemData sparkle;
        sparkle.burstCount = 2;
        sparkle.emissionPeriod = 0.1f;
        sparkle.windowLength = 1.0f;
        sparkle.lifetimeBase = 0.8f;
        sparkle.sizeBase = 12.0f;
        sparkle.clips = {{"start", 1.0f, true}};
        own.Write("gamepanel.p_selection.psys", contentgen::WriteParticleSystem(sparkle));
        const uint32_t tooWide = 512;
        for (auto [name, width, low] : {std::tuple{"wide", tooWide, true}, std::tuple{"bare", tooWide, false},
                                        std::tuple{"fits", 64u, true}}) {
            const std::string n = name;
            ASSERT_TRUE(contentgen::WritePicture(own.Path() + "/" + n + ".png", platform::gpu::Image(width, 2, 0xFF808080)));
            if (low) {
                ASSERT_TRUE(contentgen::WritePicture(own.Path() + "/" + n + "_low.png", platform::gpu::Image(16, 2, 0xFF404040)));
            }
            ASSERT_TRUE(contentgen::WriteModelFile(own.Path() + "/" + n + ".model",
                                                   contentgen::TexturedQuad(0, 0, 10, 10, 0, {n + ".png"})));
        }
        WidgetTest::SetUp();
        if (HasFatalFailure())
            return;
        scene->RegisterObjectType("light", &CreateLight);
        scene->RegisterObjectType("inventory", &CreateObject);
        scene->RegisterObjectType("character", &CreateCharacter);
        cResourceManager::GetInstance()->Mount(own.Path());
        room = new cObject("room", scene->GetRoot());
        ASSERT_TRUE(BuildSceneInto(*room, "room"));
        farLight = dynamic_cast<cLight*>(room->FindByPath("far/glow"));
        nearLight = dynamic_cast<cLight*>(room->FindByPath("near/glow"));
        ASSERT_NE(farLight, nullptr);
        ASSERT_NE(nearLight, nullptr);
    }
    void TearDown() override
    {
        cLight::ClearLit();
        cLocationInterface::sIspyMode = false;
        WidgetTest::TearDown();
    }
    // One frame as the location and the render pass run it: the lit light
    // emptied before the input pass, the lights drawn after the update.
    void LightFrame(float dt)
    {
        cLight::ClearLit();
        Frame(dt);
        farLight->DrawSelf();
        nearLight->DrawSelf();
    }
    static float Alpha(cObject* o) { return o->GetTransform().GetLocalColor().a; }

    kit::TempDir own{"rqx-objects"};
    cObject* room = nullptr;
    cLight* farLight = nullptr;
    cLight* nearLight = nullptr;
};

// The lit light's sparkle runs over its glow's outline, not inside it: the
// glow's model is its shape and its random-position setting is cleared.
TEST_F(Objects, ALitLightsSparkleIsBornOnTheOutlineOfItsGlow)
{
    cParticleSystem* sparkle = farLight->GetParticles();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->IsRandomPosition()) << "as made";
    MoveTo(50, 50);
    LightFrame(0.02f);
    LightFrame(0.1f);
    ASSERT_EQ(cLight::GetLit(), farLight);
    EXPECT_TRUE(sparkle->IsActive());
    EXPECT_EQ(sparkle->GetShape(), farLight->GetVisual()->GetModelInstance());
    EXPECT_FALSE(sparkle->IsRandomPosition());
    EXPECT_FALSE(sparkle->GetParticles().empty());
}

TEST_F(Objects, TheNearerOfTwoHoveredLightsIsLitAndTheGlowFadesAfterTheMouseLeaves)
{
    MoveTo(150, 50);
    LightFrame(0.02f);
    EXPECT_EQ(cLight::GetLit(), nearLight);
    EXPECT_FLOAT_EQ(nearLight->GetFadeTime(), cLight::kFadeTime);
    EXPECT_LT(farLight->GetFadeTime(), 0.0f);

    MoveTo(600, 600);
    LightFrame(0.02f);
    EXPECT_EQ(cLight::GetLit(), nullptr);
    EXPECT_NEAR(Alpha(nearLight), 1.0f - 0.02f / 0.1f, 1e-5f);
    for (int i = 0; i < 5; ++i)
        LightFrame(0.02f);
    EXPECT_LT(nearLight->GetFadeTime(), 0.0f);

    // Over one object only, that one's light; a disabled parent lights nothing.
    MoveTo(50, 50);
    LightFrame(0.02f);
    EXPECT_EQ(cLight::GetLit(), farLight);
    EXPECT_FLOAT_EQ(Alpha(farLight), 1.0f);
    room->FindByPath("far")->SetEnabled(false);
    LightFrame(0.02f);
    EXPECT_EQ(cLight::GetLit(), nullptr);
    // The property "light" lights it all the same.
    farLight->SetProperty("light", "true");
    EXPECT_EQ(cLight::GetLit(), farLight);
    // In hidden-object mode no light draws.
    cLocationInterface::sIspyMode = true;
    const float fade = farLight->GetFadeTime();
    farLight->DrawSelf();
    EXPECT_FLOAT_EQ(farLight->GetFadeTime(), fade);
}

TEST_F(Objects, CharactersJoinTheSetsTheyNameAndASetShowsOneOfThem)
{
    auto* cat = dynamic_cast<cCharacterSet*>(room->FindChild("cat"));
    auto* dog = dynamic_cast<cCharacterSet*>(room->FindChild("dog"));
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(dog, nullptr);
    ASSERT_EQ(cat->GetCharacters().size(), 2u);
    EXPECT_EQ(cat->GetCharacters()[0].Get()->GetProb(), 2);
    EXPECT_EQ(cat->GetCharacters()[1].Get()->GetProb(), 1);
    EXPECT_EQ(cat->GetCharacters()[0].Get()->GetParent(), cat);
    EXPECT_FALSE(cat->GetCharacters()[0].Get()->IsVisible());
    EXPECT_EQ(cat->GetProperty("ignore"), "true");
    Frame();
    int shown = 0;
    for (const auto& c : cat->GetCharacters())
        shown += c.Get()->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dog->GetCharacters()[0].Get()->IsVisible());
}

TEST_F(Objects, ACharacterWhosePictureTheDeviceCannotTakeSwapsInItsLowPictureWhenThereIsOne)
{
    // A device that takes no more than 256 pixels a side.
    platform::gpu::SimulateMaxTextureWidth(256);
    cObject* sizes = new cObject("sizes", scene->GetRoot());
    const bool built = BuildSceneInto(*sizes, "sizes");
    platform::gpu::SimulateMaxTextureWidth(0);
    ASSERT_TRUE(built);
    struct Case {
        const char* name;
        bool swapped;
    };
    for (const Case& c : {Case{"wide", true}, Case{"bare", false}, Case{"fits", false}}) {
        auto* character = dynamic_cast<cCharacter*>(sizes->FindChild(c.name));
        ASSERT_NE(character, nullptr) << c.name;
        cTexture* texture = character->GetVisual()->GetModelInstance()->GetMaterials().front().GetTextures().front();
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->GetLevelDesc().width, c.swapped ? 16u : (c.name == std::string("fits") ? 64u : 512u)) << c.name;
        EXPECT_EQ(character->GetLowTexture() != nullptr, c.swapped) << c.name;
    }
}

// The idle picks draw from the set's own generator: however often a set
// picks, the engine's seeded sequence (the puzzles' deals) comes out the same.
TEST_F(Objects, ASetsPicksLeaveTheEnginesSeededSequenceAlone)
{
    auto* cat = dynamic_cast<cCharacterSet*>(room->FindChild("cat"));
    ASSERT_NE(cat, nullptr);
    SeedRandom(7);
    const int expected[3] = {Random(), Random(), Random()};
    for (int picks : {1, 10, 200}) {
        SeedRandom(7);
        std::set<const cCharacter*> shown;
        for (int i = 0; i < picks; ++i) {
            cat->Update(0.0f);
            for (const auto& c : cat->GetCharacters())
                if (c.Get()->IsVisible())
                    shown.insert(c.Get());
        }
        // Nothing plays "idle" here: every update picks again; with the
        // weights 2 and 1 every draw modulo 3 is at most 2, so the first
        // character is always the one shown.
        if (picks == 200) {
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown.count(cat->GetCharacters()[0].Get()), 1u);
        }
        for (int value : expected)
            EXPECT_EQ(Random(), value) << picks << " picks";
    }
}

// Each character in turn against a draw of its own modulo the sum: with
// weights 1 and 1 every draw (0 or 1) takes the first; with 0 and 3 a draw
// of 0 takes the first (a third of the time); with 3 and 0 the first always.
TEST(CharacterSetPick, EachCharacterInTurnIsTakenWhenADrawModuloTheSumIsAtMostItsWeight)
{
    std::minstd_rand random(5);
    struct Case {
        std::vector<int> weights;
        bool firstEver, lastEver;
    };
    for (const Case& c : {Case{{1, 1}, true, false}, Case{{0, 3}, true, true}, Case{{3, 0}, true, false}}) {
        int counts[2] = {};
        for (int i = 0; i < 1000; ++i) {
            const int picked = cCharacterSet::Pick(c.weights, random);
            ASSERT_GE(picked, 0);
            ++counts[picked];
        }
        EXPECT_EQ(counts[0] > 0, c.firstEver) << c.weights[0] << "," << c.weights[1];
        EXPECT_EQ(counts[1] > 0, c.lastEver) << c.weights[0] << "," << c.weights[1];
    }
    // Nothing to pick: nothing is shown.
    EXPECT_EQ(cCharacterSet::Pick({}, random), -1);
    EXPECT_EQ(cCharacterSet::Pick({0, 0}, random), -1);
}

} // namespace
