#pragma once
// The sample game's effect files (our effect format, docs/effects.md): a
// plain textured picture, a picture tinted by the instance colour, and a
// two-pass effect that adds a glow over the tinted picture. The generator
// writes them; the effect tests compile and draw the same texts.

#include <string>

namespace contentgen {

// Shared by the three: the picture's vertex code, with the camera's clip planes.
inline const char* const kPictureVertex = R"(vertex picture_vs <<<
in vec3 a_Position;
in vec2 a_TexCoord0;
uniform mat4 g_World;
uniform mat4 g_WorldViewProj;
uniform mat4 g_TextureOffset0;
out vec2 v_uv;
void main()
{
    gl_Position = g_WorldViewProj * vec4(a_Position, 1.0);
    v_uv = (g_TextureOffset0 * vec4(a_TexCoord0, 1.0, 0.0)).xy;
    rqx_WriteClipDistances(g_World * vec4(a_Position, 1.0));
}
>>>
)";

inline const char* const kBlended = R"(        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        Sampler[0].MinFilter = Linear;
        Sampler[0].MagFilter = Linear;
)";

inline std::string SampleTexturedEffect()
{
    return std::string("// A picture as it is, blended over what lies behind it by its alpha.\n\n") + kPictureVertex +
           R"(
fragment picture_fs <<<
in vec2 v_uv;
uniform sampler2D g_Texture0;
out vec4 o_Color;
void main()
{
    vec4 c = texture(g_Texture0, v_uv);
    if (rqx_AlphaTestFails(c.a))
        discard;
    o_Color = c;
}
>>>

technique textured
{
    pass picture
    {
)" + kBlended + R"(        VertexShader = picture_vs;
        FragmentShader = picture_fs;
    }
}
)";
}

inline const char* const kTintedFragment = R"(
fragment tinted_fs <<<
in vec2 v_uv;
uniform sampler2D g_Texture0;
uniform vec4 g_Color = vec4(1.0, 1.0, 1.0, 1.0);   // alpha, red, green, blue
out vec4 o_Color;
void main()
{
    vec4 c = texture(g_Texture0, v_uv) * g_Color.yzwx;
    if (rqx_AlphaTestFails(c.a))
        discard;
    o_Color = c;
}
>>>
)";

inline std::string SampleTintedEffect()
{
    return std::string("// A picture multiplied by the instance colour (its alpha fades the picture).\n\n") +
           kPictureVertex + kTintedFragment + R"(
technique tinted
{
    pass picture
    {
)" + kBlended + R"(        VertexShader = picture_vs;
        FragmentShader = tinted_fs;
    }
}
)";
}

inline std::string SampleTwoPassEffect()
{
    return std::string("// The tinted picture, then a soft glow of it added on top.\n\n") + kPictureVertex +
           kTintedFragment + R"(
fragment glow_fs <<<
in vec2 v_uv;
uniform sampler2D g_Texture0;
uniform vec4 g_Color = vec4(1.0, 1.0, 1.0, 1.0);
out vec4 o_Color;
void main()
{
    vec4 c = texture(g_Texture0, v_uv);
    o_Color = vec4(c.rgb * 0.3 * c.a * g_Color.x, 1.0);
}
>>>

technique tinted_with_glow
{
    pass picture
    {
)" + kBlended + R"(        VertexShader = picture_vs;
        FragmentShader = tinted_fs;
    }
    pass glow
    {
        SrcBlend = One;
        DestBlend = One;
        ZWriteEnable = false;
        VertexShader = picture_vs;
        FragmentShader = glow_fs;
    }
}
)";
}


}
