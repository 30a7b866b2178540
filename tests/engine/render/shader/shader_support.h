#pragma once
// The vertex code the effect drawing tests put before their fragments and
// techniques: positions through g_WorldViewProj, texture coordinates through
// g_TextureOffset0.

namespace effecttest {

inline const char* const kQuadVertex = R"(
vertex vs <<<
in vec3 a_Position;
in vec2 a_TexCoord0;
uniform mat4 g_WorldViewProj;
uniform mat4 g_TextureOffset0;
out vec2 v_uv;
void main()
{
    gl_Position = g_WorldViewProj * vec4(a_Position, 1.0);
    v_uv = (g_TextureOffset0 * vec4(a_TexCoord0, 1.0, 0.0)).xy;
}
>>>
)";

// A fragment "tinted": the texel times the instance colour (g_Color holds
// alpha, red, green, blue).
inline const char* const kTintedFragment = R"(
fragment tinted <<<
in vec2 v_uv;
uniform sampler2D g_Texture0;
uniform vec4 g_Color;
out vec4 o_Color;
void main() { o_Color = texture(g_Texture0, v_uv) * g_Color.yzwx; }
>>>
)";

}
