// One frame of a hidden-object search against the same frame without it:
// location1 with 40 more small objects (60 on screen), the panel in front;
// the search lists six words (a full notebook) and has 20 found objects'
// bursts flying, against the same room and panel with no search. For each
// device the mean frame over a batch, best of several alternating batches.
// Bound 1.5 on OpenGL; 2.5 on the CPU-only device, where a frame is only
// bookkeeping and the search's extra drawing (20 effects, the notebook's
// page and lines) weighs as much as the whole room. Run by hand after generating the sample game (build/contentgen
// build/sample), under X or with SDL_VIDEODRIVER=offscreen:
//   build-*/bench/ispy/bench_ispy [null|gl] [sample folder]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_common.h"
#include "bench/bench_graphics.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cConfigManager.h"
#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameProgress.h"
#include "game/location/cLocationForm.h"
#include "game/objects/cInventory.h"
#include "game/objects/cLight.h"
#include "game/panel/cGamePanel.h"
#include "game/scenario/cCommandFactory.h"

namespace {

constexpr double kGlBound = 1.5;
constexpr double kNullBound = 2.5;
constexpr int kExtraObjects = 40;
constexpr int kFlights = 20;
constexpr int kWords = 6;
constexpr int kBatchFrames = 60;  // 1 s of frames: the flights (2 s) run through a batch
constexpr int kRounds = 5;
constexpr float kStep = 1.0f / 60.0f;

bool StartGl()
{
    cAppParams params;
    params.showCommand = 0;
    params.singleInstance = false;
    return cWin32Application::GetInstance()->Create(params, "BenchIspy", "bench") && bench::StartGraphics("gl");
}

// One frame as the game runs it: input, update, render; its seconds.
double Frame()
{
    const double start = bench::Now();
    cInputManager::GetInstance()->Update(kStep);
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->ProcessInput();
    scene->Update(kStep);
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    cGraphics::Clear(0xFF000000);
    scene->Render();
    graphics->EndFrame();
    return bench::Now() - start;
}

double MeanOfBatch()
{
    double total = 0;
    for (int i = 0; i < kBatchFrames; ++i)
        total += Frame();
    return total / kBatchFrames;
}

bool Run(const std::string& device, const std::string& sample)
{
    const std::filesystem::path home = bench::MakeTempFolder("rqx-bench-ispy-");
    if (home.empty())
        return false;
    cConfigManager::GetInstance()->SetValue("engine_directory", home.string());
    if (!(device == "gl" ? StartGl() : bench::StartNullGraphics())) {
        std::fprintf(stderr, "no %s device\n", device.c_str());
        return false;
    }
    const int screen[4] = {0, 0, 1024, 768};
    cGraphics::GetInstance()->SetScreenRect(screen);
    cInputManager::GetInstance()->Init(false);
    RegisterWidgetTypes();
    RegisterSoundKind(cResourceManager::GetInstance());
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->RegisterObjectType("light", &CreateLight);
    scene->RegisterObjectType("inventory", &CreateInventory);
    scene->RegisterObjectType("character", &CreateObject);
    cCommandFactory::GetInstance();
    cResourceManager::GetInstance()->Mount(sample + "/data");
    cResourceManager::GetInstance()->Mount(sample + "/localization");
    cTextManager* texts = cTextManager::GetInstance();
    texts->ImportXml(cResourceHandle<cXmlResource>("panel_texts"));
    texts->ImportXml(cResourceHandle<cXmlResource>("location1_texts"));
    cGraphicsText* text = cGraphicsText::GetInstance();
    text->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    for (const auto& [id, name] : {std::pair{0, "sans_16"}, {2, "sans_20"}, {3, "sans_bold_24"}, {6, "tooltip_22"}})
        text->SetFont(id, cResourceHandle<cFontResource>(name));
    auto* camera = new cCameraObject("camera", scene->GetRoot());
    camera->GetCamera().SetOrtho(0, 0, 1024, 768, 1, 2000);
    matrix eye;
    const float at[3] = {0, 0, -1800};
    MatrixTranslation(eye, at);
    camera->GetCamera().SetView(eye);

    bool within = true;
    {
        cGameProgress progress;
        progress.SetName(u"bench");
        progress.Reload();
        auto* panel = new cGamePanel(nullptr);
        auto* location = new cLocationForm("location1", nullptr);
        location->SetParent(scene->GetRoot(), false);
        // 40 more small things lying about: 60 objects on screen.
        for (int i = 0; i < kExtraObjects; ++i) {
            cObject* o = scene->CreateObject("geometry", "extra" + IntToString(i), location);
            o->SetModel(i % 2 ? "location1_nut" : "location1_gear_steel");
            matrix place;
            MatrixTranslation(place, vector3(float(40 + (i % 10) * 95), float(150 + (i / 10) * 110), 42.0f));
            o->GetTransform().SetLocal(place);
        }
        location->Show();
        panel->Show();
        panel->SetFormWorldZ(-1000.0f);
        for (int i = 0; i < 120; ++i)
            Frame();
        cModelController model{cModelRef("location1_gear_brass")};

        double best[2] = {1e9, 1e9};
        for (int round = 0; round < kRounds; ++round) {
            // Without the search: no word list, no flights.
            location->SetIspyMode(std::string(), false, true);
            panel->ClearIspyList();
            for (int i = 0; i < 200 && panel->HasCollectFlights(); ++i)
                Frame();
            best[0] = std::min(best[0], MeanOfBatch());
            // The search: a full notebook and 20 bursts.
            location->SetIspyMode(std::string(), true, true);
            for (int w = 0; w < kWords; ++w)
                panel->AddIspyWord("word" + IntToString(w), u"Word " + ToWideString(IntToString(w)));
            location->AddRandomIspyItems(3);
            location->StartIspySearch();
            for (int f = 0; f < kFlights; ++f) {
                matrix from;
                MatrixTranslation(from, vector3(float(60 + f * 45), float(200 + (f % 5) * 60), -60.0f));
                panel->CollectObject("extra" + IntToString(f), from, &model);
            }
            best[1] = std::min(best[1], MeanOfBatch());
            cLocationInterface::sIspySearch = false;
        }
        const std::string name = "search frame / frame without it (" + device + ")";
        within &= bench::ReportCost(name.c_str(), best[1], best[0], device == "gl" ? kGlBound : kNullBound);
        cLocationInterface::sIspyMode = false;
        delete location;
        delete panel;
    }
    DeleteAllSingletons();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string which = argc > 1 ? argv[1] : "both";
    const std::string sample = argc > 2 ? argv[2] : RQX_SAMPLE_FOLDER;
    bool within = true;
    if (which == "both") {
        // Each device in a process of its own: the engine's services are per process.
        for (const char* device : {"null", "gl"}) {
            const std::string command = std::string(argv[0]) + " " + device + " '" + sample + "'";
            within &= std::system(command.c_str()) == 0;
        }
        return within ? 0 : 1;
    }
    return Run(which, sample) ? 0 : 1;
}
