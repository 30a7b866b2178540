/*
 * Answers one question about the listed objects for two callers: Start stores the answer as the
 * command's result, while the hint walk asks afresh and leaves that result alone.
 */
#include "game/scenario/commands/cObjectTest.h"

#include "engine/core/cLog.h"
#include "game/core/cLocationInterface.h"

void cObjectTest::Start()
{
    m_result = Test(true) ? "true" : "false";
}

// An empty list gives true. Paths after the first failing object are not looked up, so a missing
// one among them is not logged.
bool cObjectTest::Test(bool report)
{
    for (const std::string& path : m_names) {
        cObject* object = m_owner->FindObject(path);
        if (object && !Has(object))
            return false;
        if (!object && report)
            cLog::GetInstance()->Print(cLog::Error, LogSourceName(SourceFile()), __LINE__,
                                       "Location '%s' error. Object '%s' not found", m_owner->GetLocationName().c_str(),
                                       path.c_str());
    }
    return true;
}

void cObjectTest::CollectHints(std::vector<cHintRecord>& out, bool oneObject)
{
    const std::string answer = Test(false) ? "true" : "false";
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (GetChild(i)->GetResultKey() == answer)
            GetChild(i)->CollectHints(out, oneObject);
}
