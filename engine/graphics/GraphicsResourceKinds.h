#pragma once
// The graphics resource kinds and the file extensions that name them, in the
// order the graphics device registers them:
//   "texture" (bmp, jpg, png, dds, tga), "alpha_texture" (aimg), "font",
//   "shader" (fx), "model" (model), "particle" (psys).

class cResourceManager;

void RegisterGraphicsResourceKinds(cResourceManager& manager);
