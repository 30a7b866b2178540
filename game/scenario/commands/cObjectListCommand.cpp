/*
 * Gathers one name per item while the scenario is read, then lets derived commands run an action
 * over scene objects: either those the names lead to as paths, or the location's clickable objects
 * the names leave out.
 */
#include "game/scenario/commands/cObjectListCommand.h"

#include <algorithm>

#include "engine/core/cLog.h"
#include "engine/core/cXmlNode.h"
#include "engine/scene/cObject.h"
#include "game/core/cLocationInterface.h"

void cObjectListCommand::ParseItem(const cXmlNode& item)
{
    m_names.push_back(Attribute(item, "name"));
}

void cObjectListCommand::ForEachListed(const char* file, int line, const std::function<void(cObject*)>& action)
{
    for (const std::string& path : m_names) {
        if (cObject* object = m_owner->FindObject(path))
            action(object);
        else
            cLog::GetInstance()->Print(cLog::Error, LogSourceName(file), line, "Location '%s' error. Object '%s' not found",
                                       m_owner->GetLocationName().c_str(), path.c_str());
    }
}

// Names are compared with GetName as whole strings, so nothing is resolved as a path here; with an
// empty list the action gets every clickable object.
void cObjectListCommand::ForEachOtherClickable(const std::function<void(cObject*)>& action)
{
    // A copy: an action may change what the location counts as clickable.
    const std::vector<cObject*> clickables = m_owner->GetClickables();
    for (cObject* object : clickables)
        if (std::find(m_names.begin(), m_names.end(), object->GetName()) == m_names.end())
            action(object);
}

namespace scenario {

void ShowOpaque(cObject* object)
{
    object->SetVisible(true);
    const colour& drawn = object->GetTransform().GetCombinedColor();
    // Only alpha is replaced: an object drawn with alpha 0.3 and red 0.5 gets {1, 0.5, ...}.
    const float argb[4] = {1.0f, drawn.r, drawn.g, drawn.b};
    object->GetTransform().SetColor(argb);
}

void Show(cObject* object) { object->SetVisible(true); }

void Hide(cObject* object) { object->SetVisible(false); }

}
