/*
 * Draws the rooms' shared pictures by painting shapes over one another on a Canvas, later ones on
 * top, and writes a picture together with its cut-out model.
 */
#include "tools/contentgen/RoomArt.h"

#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/Shapes.h"

namespace contentgen {

bool WriteObject(const std::string& dir, const std::string& folder, const std::string& name, const Image& image,
                 float w, float h, const Image* shape)
{
    bool ok = WritePicture(dir + "/" + name + ".png", image);
    // The shape decides only the cut; the texture is still the image. The model is written even if
    // the picture failed.
    ok &= WriteModelFile(dir + "/" + name + ".model",
                         CutOutQuad(0, 0, w, h, 0, shape ? *shape : image, {folder + "/" + name + ".png"}));
    return ok;
}

Image Frame(uint32_t w, uint32_t h, uint32_t wood, uint32_t inside)
{
    Canvas c(w, h);
    c.Paint(Box(0, 0, float(w), float(h), 12), wood, Grain(1, 0.8f));
    c.Paint(Box(24, 24, float(w) - 24, float(h) - 24, 6), inside);
    // A member isn't moved on return by itself; without std::move the pixels would be copied.
    return std::move(c.img);
}

Image CloseButton()
{
    Canvas c(64, 64);
    c.Paint(Circle(32, 32, 28), 0xFF6A1E14);
    c.Paint(Circle(32, 32, 24), 0xFFC84030);
    c.Paint(Stroke(20, 20, 44, 44, 7), 0xFFF8E8D0);
    c.Paint(Stroke(44, 20, 20, 44, 7), 0xFFF8E8D0);
    return std::move(c.img);
}

Image DoorPicture(uint32_t wood, uint32_t panel)
{
    Canvas c(256, 512);
    c.Paint(Box(4, 4, 252, 508, 6), 0xFF1A120A);
    // Ends at 508 like the dark box behind it, so the surround shows at the top and sides only.
    c.Paint(Box(16, 16, 240, 508, 4), wood, Grain(-1, 0.7f));
    c.Paint(Box(40, 40, 216, 230, 6), panel, Grain(-1, 0.7f));
    c.Paint(Box(40, 270, 216, 480, 6), panel, Grain(-1, 0.7f));
    c.Paint(Circle(206, 270, 10), 0xFFD8B048);
    return std::move(c.img);
}

} // namespace contentgen
