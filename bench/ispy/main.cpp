// One frame of a hidden-object search against the same frame without it:
// location1 with 40 more small objects (60 on screen), the panel in front;
// the search lists six words (a full notebook) and has 20 found objects'
// bursts flying, against the same room and panel with no search. For each
// device the mean frame over a batch, best of several alternating batches.
// On OpenGL the line carries the bound 1.5. On the CPU-only device a frame
// draws nothing and is only bookkeeping, so its line is printed without a
// bound, with the search's added time per frame in microseconds beside it
// (the 20 bursts' particles, the notebook's page and lines). Run by hand
// after generating the sample game (build/contentgen build/sample), under X
// or with SDL_VIDEODRIVER=offscreen:
//   build-*/bench/ispy/bench_ispy [null|gl] [sample folder]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/Singletone.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cConfigManager.h"
#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cSceneManager.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameProgress.h"
#include "game/location/cLocationForm.h"
#include "game/objects/cInventory.h"
#include "game/objects/cLight.h"
#include "game/panel/cGamePanel.h"
#include "game/scenario/cCommandFactory.h"

namespace {

constexpr double kBound = 1.5;
constexpr int kExtraObjects = 40;
constexpr int kFlights = 20;
constexpr int kWords = 6;
constexpr int kBatchFrames = 60;  // 1 s of frames: the flights (2 s) run through a batch
constexpr int kRounds = 5;
constexpr float kStep = 1.0f / 60.0f;

double MeanOfBatch()
{
    double total = 0;
    for (int i = 0; i < kBatchFrames; ++i)
        total += bench::GameFrame(kStep);
    return total / kBatchFrames;
}

bool Run(const std::string& device, const std::string& sample)
{
    const std::filesystem::path home = bench::MakeTempFolder("rqx-bench-ispy-");
    if (home.empty())
        return false;
    cConfigManager::GetInstance()->SetValue("engine_directory", home.string());
    if (!bench::StartGame(device, "BenchIspy", sample))
        return false;
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->RegisterObjectType("light", &CreateLight);
    scene->RegisterObjectType("inventory", &CreateInventory);
    scene->RegisterObjectType("character", &CreateObject);
    cCommandFactory::GetInstance();
    cTextManager* texts = cTextManager::GetInstance();
    texts->ImportXml(cResourceHandle<cXmlResource>("panel_texts"));
    texts->ImportXml(cResourceHandle<cXmlResource>("location1_texts"));
    cGraphicsText* text = cGraphicsText::GetInstance();
    text->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    for (const auto& [id, name] : {std::pair{0, "sans_16"}, {2, "sans_20"}, {3, "sans_bold_24"}, {6, "tooltip_22"}})
        text->SetFont(id, cResourceHandle<cFontResource>(name));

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
            bench::GameFrame(kStep);
        cModelController model{cModelRef("location1_gear_brass")};

        double best[2] = {1e9, 1e9};
        for (int round = 0; round < kRounds; ++round) {
            // Without the search: no word list, no flights.
            location->SetIspyMode(std::string(), false, true);
            panel->ClearIspyList();
            for (int i = 0; i < 200 && panel->HasCollectFlights(); ++i)
                bench::GameFrame(kStep);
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
        if (device == "gl") {
            within &= bench::ReportCost(name.c_str(), best[1], best[0], kBound);
        } else {
            bench::ReportFigure(name.c_str(), best[1], best[0]);
            std::printf("%-46s %9.1f us a frame  (no bound)\n", ("the search's added time (" + device + ")").c_str(),
                        (best[1] - best[0]) * 1e6);
        }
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
    return bench::RunDevices(argc, argv, RQX_SAMPLE_FOLDER, &Run);
}
