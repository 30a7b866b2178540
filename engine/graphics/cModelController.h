#pragma once
// A model instance: what model visuals, the drawn cursor and game objects
// hold. Each frame its owner calls Update (the animator) and then Draw with
// its colour.

#include "engine/graphics/cModelControllerBase.h"
#include "engine/render/cDirectXGraphicsObject.h"

class cModelController : public cDirectXGraphicsObject, public cModelControllerBase {
public:
    // Empty: no model, shader, effect, buffers, materials or animator.
    cModelController();
    // Empty, then SetModel.
    explicit cModelController(const cModelRef& model);
    // Empty, then the assignment of the base.
    cModelController(const cModelController& other);
    cModelController& operator=(const cModelController& other);
    ~cModelController() override;

    // Draws every material, in order, with the vertex and index buffers of
    // the instance. With an effect: the animator's effect values, the colour
    // as "g_Color", each material's textures on the effect and one draw per
    // pass (the triangle counter grows once per material). Without one: the
    // colour packed as the texture factor, stage 0 texture x factor, each
    // material's textures on the stages and one draw. An empty instance draws
    // nothing. Colour: alpha, red, green, blue, 0 to 1.
    void Draw(const float colour[4]);

    // Packs alpha, red, green, blue (each clamped to 0..1, x 255) into ARGB.
    static uint32_t PackColour(const float colour[4]);

    // Nothing of the instance's own dies with the device (its private
    // buffer is in the graphics-object list itself).
    void OnLostDevice() override {}
    void OnResetDevice() override {}
};
