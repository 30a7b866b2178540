/*
 * Tells the resource manager which function creates each graphics resource kind and which file
 * extensions lead to it. A creator is registered under a kind's name, and extensions then refer to
 * that name, so the strings in both calls must match exactly.
 */
#include "engine/graphics/GraphicsResourceKinds.h"

#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cModelResource.h"
#include "engine/graphics/cShaderResource.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/resources/cResourceManager.h"

void RegisterGraphicsResourceKinds(cResourceManager& manager)
{
    manager.RegisterCreator("texture", &CreateTextureResource);
    for (const char* extension : {"bmp", "jpg", "png", "dds", "tga"})
        manager.RegisterExtension(extension, "texture");

    manager.RegisterCreator("alpha_texture", &CreateAlphaTextureResource);
    manager.RegisterExtension("aimg", "alpha_texture");

    // No extension is tied to this kind here.
    manager.RegisterCreator("font", &CreateFontResource);

    manager.RegisterCreator("shader", &CreateShaderResource);
    manager.RegisterExtension("fx", "shader");

    manager.RegisterCreator("model", &CreateModelResource);
    manager.RegisterExtension("model", "model");

    manager.RegisterExtension("psys", "particle");
}
