// The conversations ("strings"): the bytes are the text resource the
// conversation form reads as it is made (the sample's speakers' scenes
// mounted): its groups, conversations, speakers and lines. Every
// conversation the bytes name is then started and clicked through, and the
// form goes.
#include <string>
#include <utility>
#include <vector>

#include "fuzz_game_support.h"
#include "engine/core/cXmlDocument.h"
#include "game/dialogs/cDialogManager.h"

// The services and the content, made before the first input (the content
// takes seconds to write; no input's time limit pays for it).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartGame({"dialogs"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PutInput("strings", data, size);
    auto* dialogs = new cDialogManager(cSceneManager::GetInstance()->GetRoot());
    fuzz::Frame();
    dialogs->Show();
    fuzz::Frame();

    // The conversations as the document names them (group "dialogs" under
    // the root), the first few of them.
    std::vector<std::pair<std::string, std::string>> names;
    cXmlDocument doc("strings");
    if (fuzz::ParseXml(doc, data, size))
        for (const cXmlNode* top = doc.root.GetFirstChild(); top; top = top->GetNext())
            for (const cXmlNode* group = top->GetFirstChild(); group && names.size() < 8; group = group->GetNext())
                for (const cXmlNode* dialog = group->GetFirstChild(); dialog && names.size() < 8;
                     dialog = dialog->GetNext())
                    names.emplace_back(XmlGetAttribute(group, "name", ""), XmlGetAttribute(dialog, "name", ""));
    for (const auto& [group, name] : names) {
        dialogs->StartDialog(group, name);
        for (int click = 0; click < 4 && dialogs->IsActive(); ++click)
            fuzz::ClickAt(512.0f, 384.0f);
    }
    delete dialogs;
    fuzz::Frame();
    return 0;
}
