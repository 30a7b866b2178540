#pragma once
// The graphics resource kinds and the file extensions that name them, in the
// order the graphics device registers them:
//   "texture" (bmp, jpg, png, dds, tga), "alpha_texture" (aimg), "font",
//   "shader" (fx), "model" (model), "particle" (psys).
// Particle systems, whose resource class is not part of the engine yet, get
// their extension now; until their creator is registered the resource
// manager keeps such files as "data" resources.

class cResourceManager;

void RegisterGraphicsResourceKinds(cResourceManager& manager);
