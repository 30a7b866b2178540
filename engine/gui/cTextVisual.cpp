/*
 * Lays out a string into glyph vertices, recolours them for the appear effect and draws them.
 * Text, alignment and font changes lead to Layout, which refills m_glyphs and points m_block into
 * it; the block is therefore valid only until the vector is next resized. Update rewrites just the
 * vertex colours, following m_revealed and m_revealTimer. Draw submits the block and puts back the
 * shared graphics state it changed.
 */
#include "engine/gui/cTextVisual.h"

#include <algorithm>

#include "engine/core/cProperty.h"
#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelResource.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/scene/cObject.h"
#include "engine/text/cTextManager.h"

namespace {

// Bind and the destructor use the same index for these names and for m_bound, so the order must
// stay in step.
const char* const kBoundNames[] = {"appear_text", "anim_text", "anim_restart"};
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

} // namespace

cTextVisual::cTextVisual(cObject* owner) : cVisual(owner)
{
    cGraphics::GetViewportBounds(m_area);
    MatrixTranslation(m_textOffset, m_area.minimum);
    Bind();
}

void cTextVisual::Bind()
{
    PropertyMap& values = m_owner->GetProperties().GetValues();
    BindBoolVariable(values, kBoundNames[0], &m_appear);
    BindBoolVariable(values, kBoundNames[1], &m_animate);
    BindBoolProperty(values, kBoundNames[2], cSharedPtr<cDelegate<bool*>>(),
                     MakeDelegate(this, &cTextVisual::OnRestart));
    // Remembered so that the destructor can tell its own value objects from ones bound later by
    // another visual.
    for (int i = 0; i < 3; ++i)
        m_bound[i] = values[kBoundNames[i]].value;
}

cTextVisual::~cTextVisual()
{
    // The owner may live on with another visual: its properties must not
    // point into this one any more.
    PropertyMap& values = m_owner->GetProperties().GetValues();
    for (int i = 0; i < 3; ++i) {
        cProperty& property = values[kBoundNames[i]];
        // Compares identity, not content: a different object means that someone else has bound the
        // property since.
        if (property.value.get() == m_bound[i].get())
            property.SetValueObject(cSharedPtr<PropertyValue>(new PropertyValueStore));
    }
}

void cTextVisual::OnRestart(bool*)
{
    Restart();
}

void cTextVisual::SetText(const std::u16string& text)
{
    m_text = text;
    Layout();
}

void cTextVisual::SetTextId(const std::string& id)
{
    SetText(cTextManager::GetInstance()->GetText(id));
}

void cTextVisual::SetFontId(int id)
{
    m_fontId = id;
    // An empty text has no glyphs to rebuild; the stored id is used by the next layout.
    if (!m_text.empty())
        Layout();
}

void cTextVisual::SetAlignment(const std::string& code)
{
    uint32_t horizontal = kTextAlignLeft;
    if (!code.empty()) {
        if (code[0] == 'c')
            horizontal = kTextAlignCenter;
        else if (code[0] == 'r')
            horizontal = kTextAlignRight;
    }
    uint32_t vertical = 0;
    if (code.size() >= 2) {
        if (code[1] == 'c')
            vertical = kTextAlignMiddle;
        else if (code[1] == 't')
            vertical = kTextAlignTop;
    }
    // The two parts occupy separate bits: "cc" gives 2 | 12 = 14, "rt" gives 1 | 4 = 5.
    m_alignment = horizontal | vertical;
    Layout();
}

void cTextVisual::Layout()
{
    if (m_fontId < 0) {
        // Nothing laid out, so nothing drawn; the text is kept.
        m_glyphs.clear();
        // The block must be reset along with the vector, or it would keep a pointer to cleared
        // vertices.
        m_block = TextBlock();
        return;
    }
    const float width = m_area.maximum.x - m_area.minimum.x;
    const float height = m_area.maximum.y - m_area.minimum.y;
    m_glyphs.assign(m_text.size() * 6, TextVertex{});
    if (!m_glyphs.empty()) {
        m_block = TextBlock();
        // Taken after the assign above, which may reallocate the buffer.
        m_block.vertices = m_glyphs.data();
        m_block.vertexCapacity = uint32_t(m_glyphs.size());
        m_block.vertexCount = 0;
        m_block.flags = m_alignment;
        m_boundingBox = m_area;
        const int box[4] = {0, 0, int(width), int(height)};
        const float white[4] = {1, 1, 1, 1};
        cGraphicsText::GetInstance()->BuildTextBlock(m_fontId, box, m_block, white, m_text.c_str(), 0);
        // The box starts as the layout area and can only grow: a block maximum of (80, 20) adds
        // the points (-40, -10) and (40, 10).
        const vector3 half = m_block.bounds.maximum * 0.5f;
        const vector3 low = -half;
        BoxAddPoint(m_boundingBox, low);
        BoxAddPoint(m_boundingBox, half);
    } else {
        m_block = TextBlock();
    }
    // With the animate flag set, the count of revealed vertices carries over to the new text.
    if (!m_animate) {
        m_revealed = 0;
        m_revealTimer = kRevealStep;
    }
    // A zero step passes Update's first test even without the animate flag, so the new vertices
    // get their effect colours at once.
    if (m_appear)
        Update(0.0f);
}

// Leaves the appear flag alone: after a finished effect, it must be set again before anything is
// revealed.
void cTextVisual::Restart()
{
    m_revealTimer = kRevealStep;
    m_revealed = 0;
    if (m_appear)
        Update(0.0f);
}

bool cTextVisual::IsPlaying()
{
    return m_appear && m_animate && m_revealed < int(m_block.vertexCount);
}

void cTextVisual::Update(float dt)
{
    if (!m_animate && dt != 0.0f)
        return;
    const int count = int(m_block.vertexCount);
    if (!m_appear || m_revealed >= count)
        return;
    const colour& combined = m_owner->GetTransform().GetCombinedColor();
    const uint32_t c = PackColour(combined);

    m_revealTimer -= dt;
    // At most one pair per call, and time left over is dropped: steps of 0.02 reveal a pair on the
    // third call, while a single step of 0.2 also reveals just one.
    if (m_revealTimer < 0.0f) {
        m_revealTimer = kRevealStep;
        // Never past the last vertex, even for an odd count.
        m_revealed = std::min(m_revealed + 2, count);
    }
    TextVertex* v = m_block.vertices;
    for (int i = 0; i < m_revealed; ++i)
        v[i].color = c;
    if (m_revealed < count) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. With a combined alpha of 1, a timer of 0.0125 gives a ratio of 0.25 and
        // a fade value of 0.75.
        const float ratio = std::clamp(m_revealTimer / kRevealStep, 0.0f, std::max(combined.a, 0.0f));
        const float fade[4] = {1.0f - ratio, 0, 0, 0};
        const uint32_t alpha = PackColour(fade) & ~kRgbMask;
        const int pairEnd = std::min(m_revealed + 2, count);
        // Replaces the top byte only; the RGB stays as the layout or an earlier pass left it.
        for (int i = m_revealed; i < pairEnd; ++i)
            v[i].color = (v[i].color & kRgbMask) | alpha;
        for (int i = pairEnd; i < count; ++i)
            v[i].color = c & kRgbMask;
    } else {
        // From here on Draw no longer asks for the alpha of the vertices.
        m_appear = false;
    }
}

void cTextVisual::Draw()
{
    if (m_glyphs.empty())
        return;
    cGraphicsText* text = cGraphicsText::GetInstance();
    cGraphics::SetWorldMatrix(m_textOffset * m_owner->GetTransform().GetWorld());
    // The layout rectangle and the depth test are shared with other drawing, so both are saved
    // here and restored below.
    int savedRect[4];
    std::copy(text->GetLayoutRect(), text->GetLayoutRect() + 4, savedRect);
    const int rect[4] = {0, 0, int(m_area.maximum.x - m_area.minimum.x), int(m_area.maximum.y - m_area.minimum.y)};
    text->SetLayoutRect(rect);
    cGraphics* graphics = cGraphics::GetInstance();
    const bool depth = graphics->GetDepthTest();
    graphics->SetDepthTest(false);
    // The extra flag is for this draw only; the block must keep its plain alignment flags.
    const uint32_t flags = m_block.flags;
    if (m_appear)
        m_block.flags |= kTextAlphaFromVertex;
    text->DrawTextBlock(m_block, m_owner->GetTransform().GetCombinedColor());
    m_block.flags = flags;
    graphics->SetDepthTest(depth);
    text->SetLayoutRect(savedRect);
}

void cTextVisual::SetModel(const std::string& name)
{
    cResourceHandle<cModelResource> resource(name);
    const cModel* model = resource ? resource->GetModel() : nullptr;
    // An unknown model leaves the previous area and offset in force.
    if (!model)
        return;
    m_area = model->GetBoundingBox();
    MatrixTranslation(m_textOffset, m_area.minimum);
}
