#pragma once
// The graphics resource kinds and the file extensions that name them, in the
// order they are registered (by whoever makes the graphics device, before any
// resource root is mounted; the device itself knows nothing of them):
//   "texture" (bmp, jpg, png, dds, tga), "alpha_texture" (aimg), "font",
//   "shader" (fx), "model" (model), "particle" (psys).

class cResourceManager;

void RegisterGraphicsResourceKinds(cResourceManager& manager);
