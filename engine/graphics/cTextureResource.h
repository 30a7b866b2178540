#pragma once
// Picture resources. cTextureResource is the common base of the two texture
// kinds, registered also under its own kind "itexture": code that needs a
// picture asks for an "itexture" by name and gets either kind (a plain and an
// alpha texture of one name share the entry; the one registered last holds it).
//
//  - cResourceTexture, kind "texture" (bmp, jpg, png, dds, tga): one picture.
//  - cResourceAlphaTexture, kind "alpha_texture" ("aimg"): a colour picture
//    whose alpha comes from the grey levels of a second picture. The file:
//      u32 colour length, the colour picture file's bytes,
//      u32 alpha length, the alpha picture file's bytes (little-endian).

#include <memory>
#include <mutex>

#include "engine/resources/cResource.h"

class cTexture;

class cTextureResource : public cResource {
public:
    static constexpr const char* kLookupWord = "itexture";

    cTextureResource(const std::string& name, const cResourceSource& source);
    ~cTextureResource() override;

    // Base registries, then "itexture" under the name (replacing an entry).
    void Register() override;
    // Base registries, then the name leaves "itexture".
    void Unregister() override;
    // Deletes the texture.
    bool Unload() override;
    const char* GetTypeName() override { return "itexture"; }

    // The loaded texture; null while unloaded (or when an alpha texture had
    // no colour picture).
    virtual cTexture* GetTexture();

protected:
    // Keeps the texture, deleting the one held before.
    void SetTexture(cTexture* texture);

    cTexture* m_texture = nullptr;
};

class cResourceTexture : public cTextureResource {
public:
    cResourceTexture(const std::string& name, const cResourceSource& source);
    // Waits for a decode under way.
    ~cResourceTexture() override;

    // The source's bytes as a picture (A8R8G8B8, managed). False only when
    // the source cannot be read; a picture that cannot be decoded gives an
    // empty texture (and the decoder's log line). With background decoding
    // on, the bytes are read here and decoded on a worker thread.
    bool Load() override;
    // Waits for a decode under way, then deletes the texture.
    bool Unload() override;
    // The loaded texture; waits first for a decode under way (any thread).
    cTexture* GetTexture() override;
    const char* GetTypeName() override { return "texture"; }

    // Loads from now on decode the picture on a worker thread, so that a
    // texture not needed at once (a font's glyph page) costs its loader only
    // the reading of its bytes. Whoever asks for the texture first waits for
    // the rest.
    void SetBackgroundDecoding(bool on);
    // True while a decode started by Load has not been waited for.
    bool IsDecodePending();

    // Waits for every decode still running and joins its thread; the exit
    // pass calls it before the services are deleted. The pictures stay
    // with their textures, which make them into textures when asked, as
    // before.
    static void FinishAllDecodes();
    // Decode threads not joined yet (tests).
    static size_t GetUnjoinedDecodeCount();

private:
    class cDecodeThread;
    // Makes the texture of the worker's picture; m_decodeLock held.
    void FinishDecodeLocked();

    std::mutex m_decodeLock;
    std::unique_ptr<cDecodeThread> m_decode;
    bool m_background = false;
};

class cResourceAlphaTexture : public cTextureResource {
public:
    cResourceAlphaTexture(const std::string& name, const cResourceSource& source);

    // False only when the source cannot be read. An empty (or missing) colour
    // part gives no texture at all; an empty alpha part keeps the colour
    // picture's own alpha. A length beyond the file's end takes what is there
    // (and is logged).
    bool Load() override;
    const char* GetTypeName() override { return "alpha_texture"; }
};

cResource* CreateTextureResource(const std::string& name, const cResourceSource& source);
cResource* CreateAlphaTextureResource(const std::string& name, const cResourceSource& source);
