#pragma once
// "text": a laid-out text with the properties "text", "text_id", "font_id"
// and "alignment" (and the appear effect's properties of the text visual).

#include "engine/gui/cTextVisual.h"
#include "engine/scene/cObject.h"

class cTextObject : public cObject {
public:
    cTextObject(const std::string& name, cObject* parent);
    const char* GetTypeName() const override { return "text"; }
    cTextVisual* GetTextVisual() const { return m_text; }

private:
    cTextVisual* m_text;
};
