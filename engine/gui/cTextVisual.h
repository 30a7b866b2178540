#pragma once
// A laid-out text as a scene object's visual, with a letter-by-letter appear
// effect. The text is laid out in a layout area (the device viewport at
// first, or the box of a frame model given by SetModel) with the font of the
// font id and the alignment flags; the glyph quads (four vertices each) are
// kept in the visual's own buffer and drawn with the owner's world matrix,
// moved to the area's minimum corner, and its combined colour, without depth
// test.
//
// The appear effect reveals the vertices two at a time, one pair every 0.05
// s: revealed vertices take the owner's colour, the pair being revealed fades
// in, later ones stay transparent. It runs while the appear flag is set
// ("appear_text" on the owner); with the animate flag ("anim_text") it runs
// with the frame clock, without it only on Update(0). A new text restarts it
// unless the animate flag is set; any write to "anim_restart" restarts it.
// It ends by clearing the appear flag once every vertex is revealed.
//
// A negative font id keeps the text but lays nothing out and draws nothing.

#include <string>
#include <vector>

#include "engine/core/PropertyValue.h"
#include "engine/core/cSharedPtr.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/math/Math.h"
#include "engine/scene/cVisual.h"

class cTextVisual : public cVisual {
public:
    // Seconds per revealed pair of vertices.
    static constexpr float kRevealStep = 0.05f;

    // Binds the owner's properties "appear_text", "anim_text" and "anim_restart".
    explicit cTextVisual(cObject* owner);
    // Hands the three properties back to plain text values (those still
    // bound to this visual: a text visual that replaces this one keeps its own).
    ~cTextVisual() override;

    void SetText(const std::u16string& text);
    // The text of the identifier from the text manager (empty when unknown).
    void SetTextId(const std::string& id);
    // Stores the id; lays the text out again when there is one.
    void SetFontId(int id);
    // First character: "c" centred (2), "r" right (1), else left (0); second
    // character: "c" middle (12), "t" top (4), else 0. Lays the text out again.
    void SetAlignment(const std::string& code);
    // The reveal from the first vertex (and at once when the appear flag is set).
    void Restart();

    // The effect runs with the frame clock and has vertices left to reveal.
    bool IsPlaying() override;
    void Draw() override;
    // One step of the appear effect.
    void Update(float dt) override;
    // The layout area becomes the box of the "model" of that name (its frame
    // in scene files); the text is not laid out again.
    void SetModel(const std::string& name) override;

    const std::u16string& GetText() const { return m_text; }
    int GetFontId() const { return m_fontId; }
    uint32_t GetAlignment() const { return m_alignment; }
    bool GetAppear() const { return m_appear; }
    void SetAppear(bool appear) { m_appear = appear; }
    bool GetAnimate() const { return m_animate; }
    void SetAnimate(bool animate) { m_animate = animate; }
    int GetRevealed() const { return m_revealed; }
    float GetRevealTimer() const { return m_revealTimer; }
    const TextBlock& GetBlock() const { return m_block; }
    const cBoundingBox& GetLayoutArea() const { return m_area; }
    const matrix& GetTextOffset() const { return m_textOffset; }
    // The glyph vertices (room for six per character; the block uses four
    // per drawn character).
    const std::vector<TextVertex>& GetVertices() const { return m_glyphs; }

private:
    void Layout();
    void Bind();
    // The "anim_restart" setter.
    void OnRestart(bool* value);

    cBoundingBox m_area;
    matrix m_textOffset;
    int m_fontId = -1;
    std::u16string m_text;
    std::vector<TextVertex> m_glyphs;
    TextBlock m_block;
    uint32_t m_alignment = 0;
    bool m_appear = false;
    bool m_animate = false;
    int m_revealed = 0;
    float m_revealTimer = kRevealStep;
    // The value objects bound to the owner's three properties.
    cSharedPtr<PropertyValue> m_bound[3];
};
