/*
 * Turns the text of an effect into techniques and passes, each with its state assignments and,
 * where shader blocks are named, complete GLSL sources. The lexer hands one token at a time to the
 * parser, which stores blocks and passes as written and looks up block names only after the end of
 * the text, so a pass may name code that is defined further down. The state tables decide which
 * names exist and which values they take, and the uniform scan finds the engine parameters that
 * the code declares. The first error ends the run with one message carrying its line, and the
 * caller then gets an empty description.
 */
#include "engine/render/shader/EffectFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "platform/gpu/GpuResources.h"
#include "platform/gpu/GpuTypes.h"

namespace gpu = platform::gpu;

namespace {

struct ParameterInfo {
    const char* name;
    const char* type;
};
// The row number is the parameter id: FindEffectParameter returns it and EffectDesc::declares is
// indexed by it, so the rows have to follow the order of the ids. The array size comes from
// kEffectParameterCount; raising that without adding a row leaves a null name here, which the
// comparison in FindEffectParameter cannot take.
constexpr ParameterInfo kParameters[kEffectParameterCount] = {
    {"g_Texture0", "sampler2D"},       {"g_Texture1", "sampler2D"},       {"g_Texture2", "sampler2D"},
    {"g_Texture3", "sampler2D"},       {"g_TextureOffset0", "mat4"},      {"g_TextureOffset1", "mat4"},
    {"g_TextureOffset2", "mat4"},      {"g_TextureOffset3", "mat4"},      {"g_Color", "vec4"},
    {"g_World", "mat4"},               {"g_WorldViewProj", "mat4"},
};

// Used for state names and their named values only; keywords, parameter names and code block names
// are compared with exact case. The casts to unsigned char are needed because std::tolower is
// undefined for negative values, which a plain char above 127 can be.
bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// ---- Values of the states

struct Named {
    const char* name;
    uint32_t value;
};

// The kind picks the words that ParseValue accepts. A plain number is accepted for all three
// kinds.
enum class ValueKind { Bool, Number, Enum };

// The limit is inclusive and is checked on the finished value, after terms are joined with '|'.
// Enum() leaves it at the full 32 bits, so an enum state given as a number is not checked against
// the names.
struct ValueType {
    ValueKind kind;
    const Named* names = nullptr;  // Enum: the names; Number: optional extra names
    size_t count = 0;
    uint32_t max = 0xFFFFFFFFu;
};

constexpr Named kCmp[] = {{"Never", gpu::Cmp::Never},     {"Less", gpu::Cmp::Less},
                          {"Equal", gpu::Cmp::Equal},     {"LessEqual", gpu::Cmp::LessEqual},
                          {"Greater", gpu::Cmp::Greater}, {"NotEqual", gpu::Cmp::NotEqual},
                          {"GreaterEqual", gpu::Cmp::GreaterEqual}, {"Always", gpu::Cmp::Always}};
constexpr Named kCull[] = {{"None", gpu::Cull::None}, {"CW", gpu::Cull::Cw}, {"CCW", gpu::Cull::Ccw}};
constexpr Named kFill[] = {{"Point", gpu::Fill::Point}, {"Wireframe", gpu::Fill::Wireframe}, {"Solid", gpu::Fill::Solid}};
constexpr Named kBlend[] = {{"Zero", gpu::Blend::Zero},
                            {"One", gpu::Blend::One},
                            {"SrcColor", gpu::Blend::SrcColor},
                            {"InvSrcColor", gpu::Blend::InvSrcColor},
                            {"SrcAlpha", gpu::Blend::SrcAlpha},
                            {"InvSrcAlpha", gpu::Blend::InvSrcAlpha},
                            {"DestAlpha", gpu::Blend::DestAlpha},
                            {"InvDestAlpha", gpu::Blend::InvDestAlpha},
                            {"DestColor", gpu::Blend::DestColor},
                            {"InvDestColor", gpu::Blend::InvDestColor},
                            {"SrcAlphaSat", gpu::Blend::SrcAlphaSat},
                            {"BlendFactor", gpu::Blend::BlendFactor},
                            {"InvBlendFactor", gpu::Blend::InvBlendFactor}};
constexpr Named kBlendOp[] = {{"Add", gpu::BlendOp::Add},
                              {"Subtract", gpu::BlendOp::Subtract},
                              {"RevSubtract", gpu::BlendOp::RevSubtract},
                              {"Min", gpu::BlendOp::Min},
                              {"Max", gpu::BlendOp::Max}};
constexpr Named kStencilOp[] = {{"Keep", gpu::StencilOp::Keep},       {"Zero", gpu::StencilOp::Zero},
                                {"Replace", gpu::StencilOp::Replace}, {"IncrSat", gpu::StencilOp::IncrSat},
                                {"DecrSat", gpu::StencilOp::DecrSat}, {"Invert", gpu::StencilOp::Invert},
                                {"Incr", gpu::StencilOp::Incr},       {"Decr", gpu::StencilOp::Decr}};
// Single bits meant to be joined: "Red | Blue" gives 1 | 4 = 5, and all four give 15, the limit of
// ColorWriteEnable. That state is of kind Number with these as extra names, so writing 5 means the
// same.
constexpr Named kColorWrite[] = {{"Red", 1}, {"Green", 2}, {"Blue", 4}, {"Alpha", 8}};
constexpr Named kTexOp[] = {{"Disable", gpu::TexOp::Disable},
                            {"SelectArg1", gpu::TexOp::SelectArg1},
                            {"SelectArg2", gpu::TexOp::SelectArg2},
                            {"Modulate", gpu::TexOp::Modulate},
                            {"Modulate2x", gpu::TexOp::Modulate2x},
                            {"Modulate4x", gpu::TexOp::Modulate4x},
                            {"Add", gpu::TexOp::Add},
                            {"AddSigned", gpu::TexOp::AddSigned},
                            {"AddSigned2x", gpu::TexOp::AddSigned2x},
                            {"Subtract", gpu::TexOp::Subtract},
                            {"AddSmooth", gpu::TexOp::AddSmooth},
                            {"BlendDiffuseAlpha", gpu::TexOp::BlendDiffuseAlpha},
                            {"BlendTextureAlpha", gpu::TexOp::BlendTextureAlpha},
                            {"BlendFactorAlpha", gpu::TexOp::BlendFactorAlpha},
                            {"BlendCurrentAlpha", gpu::TexOp::BlendCurrentAlpha},
                            {"DotProduct3", gpu::TexOp::DotProduct3}};
constexpr Named kTexArg[] = {{"Diffuse", gpu::TexArg::Diffuse},       {"Current", gpu::TexArg::Current},
                             {"Texture", gpu::TexArg::Texture},       {"TFactor", gpu::TexArg::TFactor},
                             {"Specular", gpu::TexArg::Specular},     {"Complement", gpu::TexArg::Complement},
                             {"AlphaReplicate", gpu::TexArg::AlphaReplicate}};
constexpr Named kTexTransform[] = {{"Disable", gpu::TexTransform::Disable}, {"Count1", gpu::TexTransform::Count1},
                                   {"Count2", gpu::TexTransform::Count2},   {"Count3", gpu::TexTransform::Count3},
                                   {"Count4", gpu::TexTransform::Count4},   {"Projected", gpu::TexTransform::Projected}};
constexpr Named kAddress[] = {{"Wrap", gpu::Address::Wrap},
                              {"Mirror", gpu::Address::Mirror},
                              {"Clamp", gpu::Address::Clamp},
                              {"Border", gpu::Address::Border}};
constexpr Named kFilter[] = {{"None", gpu::Filter::None},
                             {"Point", gpu::Filter::Point},
                             {"Linear", gpu::Filter::Linear},
                             {"Anisotropic", gpu::Filter::Anisotropic}};

// Taking the array by reference lets the compiler deduce the count, so a name table can grow
// without a second number to keep in step.
template <size_t N>
constexpr ValueType Enum(const Named (&names)[N])
{
    return ValueType{ValueKind::Enum, names, N};
}
constexpr ValueType kBool{ValueKind::Bool};
constexpr ValueType Number(uint32_t max = 0xFFFFFFFFu) { return ValueType{ValueKind::Number, nullptr, 0, max}; }

struct StateInfo {
    const char* name;
    uint32_t state;
    ValueType type;
};

using RS = gpu::RenderState;
// States written without a prefix, as in "ZEnable = true;". A new state needs only a row here: the
// parser takes the device number and the accepted values from it.
const StateInfo kRenderStates[] = {
    {"ZEnable", uint32_t(RS::ZEnable), kBool},
    {"ZWriteEnable", uint32_t(RS::ZWriteEnable), kBool},
    {"ZFunc", uint32_t(RS::ZFunc), Enum(kCmp)},
    {"CullMode", uint32_t(RS::CullMode), Enum(kCull)},
    {"FillMode", uint32_t(RS::FillMode), Enum(kFill)},
    {"AlphaBlendEnable", uint32_t(RS::AlphaBlendEnable), kBool},
    {"SrcBlend", uint32_t(RS::SrcBlend), Enum(kBlend)},
    {"DestBlend", uint32_t(RS::DestBlend), Enum(kBlend)},
    {"BlendOp", uint32_t(RS::BlendOp), Enum(kBlendOp)},
    {"SeparateAlphaBlendEnable", uint32_t(RS::SeparateAlphaBlendEnable), kBool},
    {"SrcBlendAlpha", uint32_t(RS::SrcBlendAlpha), Enum(kBlend)},
    {"DestBlendAlpha", uint32_t(RS::DestBlendAlpha), Enum(kBlend)},
    {"BlendOpAlpha", uint32_t(RS::BlendOpAlpha), Enum(kBlendOp)},
    {"BlendFactor", uint32_t(RS::BlendFactor), Number()},
    {"AlphaTestEnable", uint32_t(RS::AlphaTestEnable), kBool},
    {"AlphaRef", uint32_t(RS::AlphaRef), Number(255)},
    {"AlphaFunc", uint32_t(RS::AlphaFunc), Enum(kCmp)},
    {"Lighting", uint32_t(RS::Lighting), kBool},
    {"Ambient", uint32_t(RS::Ambient), Number()},
    {"ColorVertex", uint32_t(RS::ColorVertex), kBool},
    {"SpecularEnable", uint32_t(RS::SpecularEnable), kBool},
    {"TextureFactor", uint32_t(RS::TextureFactor), Number()},
    {"ClipPlaneEnable", uint32_t(RS::ClipPlaneEnable), Number(63)},
    {"StencilEnable", uint32_t(RS::StencilEnable), kBool},
    {"StencilFunc", uint32_t(RS::StencilFunc), Enum(kCmp)},
    {"StencilRef", uint32_t(RS::StencilRef), Number(255)},
    {"StencilMask", uint32_t(RS::StencilMask), Number()},
    {"StencilWriteMask", uint32_t(RS::StencilWriteMask), Number()},
    {"StencilFail", uint32_t(RS::StencilFail), Enum(kStencilOp)},
    {"StencilZFail", uint32_t(RS::StencilZFail), Enum(kStencilOp)},
    {"StencilPass", uint32_t(RS::StencilPass), Enum(kStencilOp)},
    {"ColorWriteEnable", uint32_t(RS::ColorWriteEnable), ValueType{ValueKind::Number, kColorWrite, 4, 15}},
    {"ScissorTestEnable", uint32_t(RS::ScissorTestEnable), kBool},
};

using SS = gpu::StageState;
// States reached through "Stage[n].". They have a table of their own so that a stage state name is
// not accepted as a render state or a sampler state.
const StateInfo kStageStates[] = {
    {"ColorOp", uint32_t(SS::ColorOp), Enum(kTexOp)},
    {"ColorArg1", uint32_t(SS::ColorArg1), Enum(kTexArg)},
    {"ColorArg2", uint32_t(SS::ColorArg2), Enum(kTexArg)},
    {"AlphaOp", uint32_t(SS::AlphaOp), Enum(kTexOp)},
    {"AlphaArg1", uint32_t(SS::AlphaArg1), Enum(kTexArg)},
    {"AlphaArg2", uint32_t(SS::AlphaArg2), Enum(kTexArg)},
    {"TexCoordIndex", uint32_t(SS::TexCoordIndex), Number(gpu::kMaxTextureStages - 1)},
    {"TextureTransformFlags", uint32_t(SS::TextureTransformFlags), Enum(kTexTransform)},
};

using SMP = gpu::SamplerState;
// States reached through "Sampler[n].", where n is checked against the same limit as a stage
// number.
const StateInfo kSamplerStates[] = {
    {"AddressU", uint32_t(SMP::AddressU), Enum(kAddress)},
    {"AddressV", uint32_t(SMP::AddressV), Enum(kAddress)},
    {"AddressW", uint32_t(SMP::AddressW), Enum(kAddress)},
    {"BorderColor", uint32_t(SMP::BorderColor), Number()},
    {"MagFilter", uint32_t(SMP::MagFilter), Enum(kFilter)},
    {"MinFilter", uint32_t(SMP::MinFilter), Enum(kFilter)},
    {"MipFilter", uint32_t(SMP::MipFilter), Enum(kFilter)},
    {"MaxAnisotropy", uint32_t(SMP::MaxAnisotropy), Number(16)},
};

// Returns a pointer into one of the static tables, so it stays usable for the whole run, or null
// for an unknown name, which the caller turns into an error with the line.
template <size_t N>
const StateInfo* FindState(const StateInfo (&table)[N], std::string_view name)
{
    for (const StateInfo& s : table)
        if (SameNoCase(s.name, name))
            return &s;
    return nullptr;
}

// ---- Tokens

struct Token {
    enum Type { End, Ident, Number, Punct, Code };
    // A fresh token is End, and Next starts from a fresh one each time, so no text or number of
    // the token before it can leak into the next.
    Type type = End;
    std::string text;  // identifier, punctuation or code
    // ReadNumber refuses anything above 0xFFFFFFFF, so the parser's casts to uint32_t lose
    // nothing.
    uint64_t number = 0;
    int line = 0;      // where the token starts ("<<<" for code)
    int codeLine = 0;  // code: the line of its first line
};

// Reads forward only and keeps no token itself. It holds a view of the text, so the text has to
// outlive it, while the tokens own copies of their strings.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    // False with the error text.
    bool Next(Token& t, std::string& error)
    {
        // Space goes first so that the line stored below is the one the token starts on, not the
        // one where the previous token ended.
        SkipSpace();
        t = Token();
        t.line = m_line;
        // SkipSpace has no result of its own and leaves a comment that is never closed in m_error.
        // Without this test such a comment would look like a normal end of the text.
        if (!m_error.empty()) {
            error = m_error;
            return false;
        }
        // The position does not move here, so asking again at the end gives End again.
        if (m_pos >= m_text.size()) {
            t.type = Token::End;
            return true;
        }
        const char c = m_text[m_pos];
        // The keywords are ordinary identifiers to the lexer; the parser decides by position
        // whether a word is a keyword, a name or a value.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const size_t start = m_pos;
            while (m_pos < m_text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
                ++m_pos;
            t.type = Token::Ident;
            t.text = std::string(m_text.substr(start, m_pos - start));
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c)))
            return ReadNumber(t, error);
        if (m_text.compare(m_pos, 3, "<<<") == 0)
            return ReadCode(t, error);
        if (std::strchr("{}[]=;.|", c)) {
            ++m_pos;
            t.type = Token::Punct;
            t.text = std::string(1, c);
            return true;
        }
        error = At(m_line) + "unexpected character '" + Printable(c) + "'";
        return false;
    }

    // Shared with the parser so that both kinds of error begin alike, for example "effect(12): ".
    static std::string At(int line) { return "effect(" + std::to_string(line) + "): "; }

private:
    // Bytes outside printable ASCII are written as hex to keep the message readable: byte 0xC3
    // becomes \xC3. Without the cast to unsigned char a negative char would be sign-extended and
    // print as FFFFFFC3, cut off by the buffer.
    static std::string Printable(char c)
    {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\x%02X", unsigned(static_cast<unsigned char>(c)));
            return buf;
        }
        return std::string(1, c);
    }

    // Loops until something other than space or a comment comes up, since the two may alternate.
    // It also has to count each line break it passes, because the line numbers in messages come
    // from m_line. A carriage return is plain space, so a CR LF pair counts as one line.
    void SkipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_pos;
            } else if (m_text.compare(m_pos, 2, "//") == 0) {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else if (m_text.compare(m_pos, 2, "/*") == 0) {
                const int startLine = m_line;
                m_pos += 2;
                while (m_pos < m_text.size() && m_text.compare(m_pos, 2, "*/") != 0) {
                    if (m_text[m_pos] == '\n')
                        ++m_line;
                    ++m_pos;
                }
                // The message names the line where the comment opened, as m_line has by now run on
                // to the end of the text.
                if (m_pos >= m_text.size()) {
                    m_error = At(startLine) + "comment is never closed";
                    return;
                }
                m_pos += 2;
            } else {
                return;
            }
        }
    }

    // Reads decimal or 0x numbers without sign or fraction. For 0x1F the value goes 1, then 1 * 16
    // + 15 = 31. A leading zero does not mean octal: 010 is ten.
    bool ReadNumber(Token& t, std::string& error)
    {
        const size_t start = m_pos;
        int base = 10;
        if (m_text.compare(m_pos, 2, "0x") == 0 || m_text.compare(m_pos, 2, "0X") == 0) {
            base = 16;
            m_pos += 2;
        }
        uint64_t v = 0;
        size_t digits = 0;
        // Letters are taken in as well, so "12ab" is reported as a bad number instead of being
        // split into 12 and a name.
        while (m_pos < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[m_pos]))) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[m_pos])));
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            if (d < 0) {
                error = At(m_line) + "bad number '" + std::string(m_text.substr(start, m_pos + 1 - start)) + "'";
                return false;
            }
            v = v * uint64_t(base) + uint64_t(d);
            // Testing after each digit keeps the 64-bit value from wrapping: it is at most
            // 0xFFFFFFFF before a step, so one more hex digit stays below 2^36.
            if (v > 0xFFFFFFFFull) {
                error = At(m_line) + "number too large";
                return false;
            }
            ++m_pos;
            ++digits;
        }
        // Reached by "0x" with no digit after it.
        if (digits == 0) {
            error = At(m_line) + "bad number";
            return false;
        }
        t.type = Token::Number;
        t.number = v;
        return true;
    }

    // "<<<", the rest of its line empty, then lines up to one that holds only ">>>".
    bool ReadCode(Token& t, std::string& error)
    {
        const int openLine = m_line;
        m_pos += 3;
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r'))
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] != '\n') {
            error = At(openLine) + "code starts on the line after '<<<'";
            return false;
        }
        // The text may end right after "<<<". Then there is no line break to step over, the loop
        // below does not run, and the block is reported as never closed.
        if (m_pos < m_text.size())
            ++m_pos;
        ++m_line;
        t.type = Token::Code;
        t.line = openLine;
        t.codeLine = m_line;
        while (m_pos < m_text.size()) {
            const size_t end = m_text.find('\n', m_pos);
            const size_t lineEnd = end == std::string_view::npos ? m_text.size() : end;
            std::string_view line = m_text.substr(m_pos, lineEnd - m_pos);
            // The trimmed range serves only the comparison with ">>>", so the closing mark may be
            // indented. The code itself is stored untrimmed. A line such as ">>> }" holds more
            // than the mark and therefore counts as code.
            size_t a = 0, b = line.size();
            while (a < b && (line[a] == ' ' || line[a] == '\t'))
                ++a;
            while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t' || line[b - 1] == '\r'))
                --b;
            // Moves past the line before it is tested, so that after ">>>" the lexer goes on with
            // the line below it.
            m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
            if (line.substr(a, b - a) == ">>>") {
                ++m_line;
                return true;
            }
            t.text.append(line.data(), line.size());
            // Each stored line gets a line break, even where the text had a carriage return before
            // it. AppendBlock relies on this: the next #line directive must start on a line of its
            // own.
            t.text.push_back('\n');
            ++m_line;
        }
        error = At(openLine) + "code block is never closed with '>>>'";
        return false;
    }

    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;
};

// ---- The parser

struct CodeBlock {
    std::string code;
    // Line of the first code line in the effect text, counted from 1; 0 until ExpectCode fills the
    // block.
    int line = 0;
};

// Recursive descent with one token of lookahead. Each parsing function expects m_tok on the first
// token of its piece and, on success, leaves it on the first token after it. On false, m_error
// holds the message and the state is not meant to be used further. One parser serves one text,
// since Resolve moves the parsed passes out.
class Parser {
public:
    explicit Parser(std::string_view text) : m_lexer(text), m_textSize(text.size()) {}

    bool Parse(EffectDesc& out, std::string& error)
    {
        // Loads the first token; the functions below all look at m_tok before they advance.
        if (!Advance())
            return Fail(error);
        while (m_tok.type != Token::End) {
            if (IsWord("technique")) {
                if (!ParseTechnique())
                    return Fail(error);
            } else if (IsWord("common")) {
                if (!Advance() || !ExpectCode(m_common.emplace_back()))
                    return Fail(error);
            } else if (IsWord("vertex") || IsWord("fragment")) {
                const bool vertex = IsWord("vertex");
                if (!Advance())
                    return Fail(error);
                std::string name;
                // Taken before ExpectName moves on, so a duplicate is reported at its name and not
                // at the code after it.
                const int line = m_tok.line;
                if (!ExpectName(name, vertex ? "a name for the vertex code" : "a name for the fragment code"))
                    return Fail(error);
                // Vertex and fragment code have separate maps, so one name may stand for a block
                // of each. Only a repeat within the same kind is an error. Common blocks have no
                // name and may occur any number of times.
                auto& blocks = vertex ? m_vertex : m_fragment;
                if (blocks.count(name)) {
                    m_error = Lexer::At(line) + (vertex ? "vertex" : "fragment") + " code '" + name +
                              "' is defined twice";
                    return Fail(error);
                }
                if (!ExpectCode(blocks[name]))
                    return Fail(error);
            } else {
                m_error = Lexer::At(m_tok.line) + "expected 'technique', 'common', 'vertex' or 'fragment', found " +
                          Describe();
                return Fail(error);
            }
        }
        // Code blocks alone are not an effect; at least one technique is required.
        if (m_techniques.empty()) {
            m_error = Lexer::At(m_tok.line) + "the effect has no technique";
            return Fail(error);
        }
        // Has to wait for the end of the text, because a pass may name a block that is defined
        // after it.
        if (!Resolve(out))
            return Fail(error);
        return true;
    }

private:
    bool Fail(std::string& error)
    {
        error = m_error;
        return false;
    }

    // The lexer writes straight into m_error, so Fail passes on lexer and parser errors in the
    // same way.
    bool Advance() { return m_lexer.Next(m_tok, m_error); }

    // Compares with exact case, unlike state names: "Technique" is not taken as the keyword.
    bool IsWord(const char* w) const { return m_tok.type == Token::Ident && m_tok.text == w; }
    bool IsPunct(char c) const { return m_tok.type == Token::Punct && m_tok.text[0] == c; }

    // Worded to follow "found " in the error messages.
    std::string Describe() const
    {
        switch (m_tok.type) {
        case Token::End: return "the end of the file";
        case Token::Ident: return "'" + m_tok.text + "'";
        case Token::Number: return "the number " + std::to_string(m_tok.number);
        case Token::Punct: return "'" + m_tok.text + "'";
        default: return "a code block";
        }
    }

    // Checks the current token and then reads the next one. A false result can therefore also come
    // from a bad token after the expected character, with the lexer's message in m_error.
    bool Expect(char c)
    {
        if (!IsPunct(c)) {
            m_error = Lexer::At(m_tok.line) + "expected '" + std::string(1, c) + "', found " + Describe();
            return false;
        }
        return Advance();
    }

    bool ExpectName(std::string& name, const char* what)
    {
        if (m_tok.type != Token::Ident) {
            m_error = Lexer::At(m_tok.line) + "expected " + what + ", found " + Describe();
            return false;
        }
        name = m_tok.text;
        return Advance();
    }

    bool ExpectCode(CodeBlock& block)
    {
        if (m_tok.type != Token::Code) {
            m_error = Lexer::At(m_tok.line) + "expected a code block '<<<', found " + Describe();
            return false;
        }
        block.code = m_tok.text;
        block.line = m_tok.codeLine;
        return Advance();
    }

    // A pass as written. The block names stay plain text until Resolve looks them up, and their
    // lines are kept so that an unknown name can be reported where it was used.
    struct RawPass {
        EffectPassDesc desc;
        std::string vertexName, fragmentName;
        int vertexLine = 0, fragmentLine = 0;
    };
    struct RawTechnique {
        std::string name;
        int line = 0;
        std::vector<RawPass> passes;
    };

    bool ParseTechnique()
    {
        // The reference stays valid while the technique is parsed because nothing below adds
        // another technique; passes go into the vector inside this one.
        RawTechnique& tech = m_techniques.emplace_back();
        tech.line = m_tok.line;
        if (!Advance())
            return false;
        // The name is optional: without one the brace follows directly and the name stays empty.
        if (m_tok.type == Token::Ident && !ExpectName(tech.name, "a technique name"))
            return false;
        if (!Expect('{'))
            return false;
        // The end of the text does not loop here: it is neither '}' nor "pass", so it ends in the
        // error below.
        while (!IsPunct('}')) {
            if (!IsWord("pass")) {
                m_error = Lexer::At(m_tok.line) + "expected 'pass' or '}', found " + Describe();
                return false;
            }
            if (!ParsePass(tech.passes.emplace_back()))
                return false;
        }
        if (tech.passes.empty()) {
            m_error = Lexer::At(tech.line) + "technique '" + tech.name + "' has no pass";
            return false;
        }
        return Advance();
    }

    bool ParsePass(RawPass& pass)
    {
        pass.desc.line = m_tok.line;
        if (!Advance())
            return false;
        if (m_tok.type == Token::Ident && !ExpectName(pass.desc.name, "a pass name"))
            return false;
        if (!Expect('{'))
            return false;
        // A missing '}' ends in an error too, as ParseAssignment refuses the End token. An empty
        // pass is allowed.
        while (!IsPunct('}')) {
            if (!ParseAssignment(pass))
                return false;
        }
        return Advance();
    }

    // One value: names and numbers joined by '|'.
    bool ParseValue(const char* state, const ValueType& type, uint32_t& value)
    {
        value = 0;
        for (;;) {
            uint32_t term = 0;
            const int line = m_tok.line;
            if (m_tok.type == Token::Number) {
                term = uint32_t(m_tok.number);
            } else if (m_tok.type == Token::Ident) {
                bool found = false;
                // "true" and "false" are words of bool states only; a bool type has no name table,
                // so the loop below does nothing for it.
                if (type.kind == ValueKind::Bool) {
                    if (SameNoCase(m_tok.text, "true")) {
                        term = 1;
                        found = true;
                    } else if (SameNoCase(m_tok.text, "false")) {
                        term = 0;
                        found = true;
                    }
                }
                // Runs for Enum and also for Number types that carry extra names. A Number type
                // without names has count 0, so any word given to it is an error.
                for (size_t i = 0; !found && i < type.count; ++i)
                    if (SameNoCase(type.names[i].name, m_tok.text)) {
                        term = type.names[i].value;
                        found = true;
                    }
                if (!found) {
                    m_error = Lexer::At(line) + "'" + m_tok.text + "' is not a value of " + state;
                    return false;
                }
            } else {
                m_error = Lexer::At(line) + "expected a value for " + state + ", found " + Describe();
                return false;
            }
            // Terms are combined as bits, not added: "Red | Red" stays 1.
            value |= term;
            if (!Advance())
                return false;
            if (!IsPunct('|'))
                break;
            if (!Advance())
                return false;
        }
        // A bool type keeps the default limit in its table entry, so its limit of 1 is set here.
        // Checking the joined value also catches combinations: for ColorWriteEnable, 8 | 16 = 24
        // is above 15 and is refused.
        const uint32_t max = type.kind == ValueKind::Bool ? 1 : type.max;
        if (value > max) {
            m_error = Lexer::At(m_tok.line) + state + " takes 0 to " + std::to_string(max);
            return false;
        }
        return true;
    }

    // Reads "[n]" and moves past the bracket. The limit itself is not allowed as an index and must
    // be at least 1, since the message prints limit - 1.
    bool ParseIndex(const char* what, uint32_t limit, uint32_t& index)
    {
        if (!Expect('['))
            return false;
        if (m_tok.type != Token::Number) {
            m_error = Lexer::At(m_tok.line) + "expected a " + what + " number, found " + Describe();
            return false;
        }
        // Compared before the cast, on the full number that was read.
        if (m_tok.number >= limit) {
            m_error = Lexer::At(m_tok.line) + what + " " + std::to_string(m_tok.number) + " out of range (0 to " +
                      std::to_string(limit - 1) + ")";
            return false;
        }
        index = uint32_t(m_tok.number);
        return Advance() && Expect(']');
    }

    // Handles four forms: a shader name, Texture[n], Stage[n] or Sampler[n] with a state, and a
    // plain render state. The leading words need exact case; "texture" falls through to the render
    // states and is reported as an unknown state. Results go into the pass in the order of the
    // text, and a state set twice stays in the list twice.
    bool ParseAssignment(RawPass& pass)
    {
        if (m_tok.type != Token::Ident) {
            m_error = Lexer::At(m_tok.line) + "expected a state name or '}', found " + Describe();
            return false;
        }
        // Copied together with its line because the next Advance overwrites m_tok.
        const std::string target = m_tok.text;
        const int line = m_tok.line;
        if (!Advance())
            return false;

        if (target == "VertexShader" || target == "FragmentShader") {
            const bool vertex = target == "VertexShader";
            std::string& name = vertex ? pass.vertexName : pass.fragmentName;
            // An empty name means not set yet, which works because an identifier has at least one
            // character.
            if (!name.empty()) {
                m_error = Lexer::At(line) + target + " is set twice in one pass";
                return false;
            }
            (vertex ? pass.vertexLine : pass.fragmentLine) = line;
            return Expect('=') && ExpectName(name, "the name of a code block") && Expect(';');
        }

        EffectStateAssignment a;
        a.line = line;
        if (target == "Texture") {
            a.kind = EffectStateAssignment::Kind::Texture;
            if (!ParseIndex("stage", gpu::kMaxTextureStages, a.index) || !Expect('='))
                return false;
            const int id = m_tok.type == Token::Ident ? FindEffectParameter(m_tok.text) : -1;
            if (!IsEffectTextureParameter(id)) {
                m_error = Lexer::At(m_tok.line) + "Texture[" + std::to_string(a.index) +
                          "] takes g_Texture0 to g_Texture3, found " + Describe();
                return false;
            }
            // Stores the texture parameter relative to kEffectTexture0, not its id; Resolve adds
            // the base back when it marks the parameter as declared.
            a.value = uint32_t(id - kEffectTexture0);
            pass.desc.states.push_back(a);
            return Advance() && Expect(';');
        }

        const StateInfo* info = nullptr;
        std::string stateName = target;
        if (target == "Stage" || target == "Sampler") {
            const bool stage = target == "Stage";
            a.kind = stage ? EffectStateAssignment::Kind::Stage : EffectStateAssignment::Kind::Sampler;
            if (!ParseIndex(stage ? "stage" : "sampler", gpu::kMaxTextureStages, a.index) || !Expect('.'))
                return false;
            if (m_tok.type != Token::Ident) {
                m_error = Lexer::At(m_tok.line) + "expected a " + target + " state name, found " + Describe();
                return false;
            }
            info = stage ? FindState(kStageStates, m_tok.text) : FindState(kSamplerStates, m_tok.text);
            // Full spelling for the messages of ParseValue, such as Stage[0].ColorOp, with the
            // state name written as in the text.
            stateName = target + "[" + std::to_string(a.index) + "]." + m_tok.text;
            if (!info) {
                m_error = Lexer::At(m_tok.line) + "unknown " + (stage ? "stage" : "sampler") + " state '" +
                          m_tok.text + "'";
                return false;
            }
            if (!Advance())
                return false;
        } else {
            a.kind = EffectStateAssignment::Kind::Render;
            info = FindState(kRenderStates, target);
            if (!info) {
                m_error = Lexer::At(line) + "unknown state '" + target + "'";
                return false;
            }
        }
        // From here on only the device number counts; the kind stored in the assignment tells
        // which of the three tables it belongs to.
        a.state = info->state;
        if (!Expect('=') || !ParseValue(stateName.c_str(), info->type, a.value) || !Expect(';'))
            return false;
        pass.desc.states.push_back(a);
        return true;
    }

    // Engine parameters declared in a code block, with their types checked.
    bool CheckDeclarations(const CodeBlock& block, EffectDesc& out)
    {
        for (const GlslUniform& u : FindGlslUniforms(block.code)) {
            // Uniforms that are not engine parameters are left alone, whatever their type.
            const int id = FindEffectParameter(u.name);
            if (id < 0)
                continue;
            if (u.type != kParameters[id].type) {
                m_error = Lexer::At(block.line + u.line - 1) + u.name + " must be declared as " +
                          kParameters[id].type + ", not " + u.type;
                return false;
            }
            // Collected for the effect as a whole, not per pass, and also from blocks that no pass
            // uses.
            out.declares[id] = true;
        }
        return true;
    }

    // The #line directive makes the GLSL compiler count from the block's place in the effect text,
    // so its messages point to lines there. The directive stays on its own line because the text
    // before it ends with a line break.
    static void AppendBlock(std::string& source, const CodeBlock& block)
    {
        source += "#line " + std::to_string(block.line) + "\n";
        source += block.code;
    }

    // Works in three steps: check the declarations in all blocks, add up the size of the sources,
    // then build the passes. The result is put together in a local description, so a failure
    // leaves out untouched.
    bool Resolve(EffectDesc& out)
    {
        EffectDesc desc;
        for (const CodeBlock& b : m_common)
            if (!CheckDeclarations(b, desc))
                return false;
        for (const auto* blocks : {&m_vertex, &m_fragment})
            for (const auto& [name, b] : *blocks)
                if (!CheckDeclarations(b, desc))
                    return false;
        // Every pass gets its own copy of the shared blocks and of its code.
        // Together the copies may take only what a real effect of this size
        // needs; a file that shares big blocks with thousands of passes is
        // refused before any copy is made.
        const uint64_t codeBudget = uint64_t(m_textSize) * 16 + (uint64_t(1) << 20);
        // A text of 10000 bytes has a budget of 160000 + 1048576 = 1208576 bytes. The fixed part
        // leaves room for small effects whose helper code outweighs their own text.
        uint64_t codeBytes = 0;
        uint64_t commonBytes = 0;
        for (const CodeBlock& b : m_common)
            commonBytes += b.code.size() + 32;
        for (const RawTechnique& rt : m_techniques)
            for (const RawPass& rp : rt.passes) {
                // No source is built for a pass without vertex code. If it names fragment code
                // only, the loop further down refuses it.
                if (rp.vertexName.empty())
                    continue;
                // A name that is not found counts as 0 here; the loop below reports it with the
                // line of its assignment.
                auto v = m_vertex.find(rp.vertexName);
                auto f = m_fragment.find(rp.fragmentName);
                // The common blocks count twice since they go into both sources. The 128 covers
                // the two version lines of 18 bytes each and the two #line directives before the
                // pass's own code.
                codeBytes += 2 * commonBytes + std::strlen(gpu::kGlslClipHelpers) + std::strlen(gpu::kGlslAlphaTestHelpers) +
                             (v != m_vertex.end() ? v->second.code.size() : 0) +
                             (f != m_fragment.end() ? f->second.code.size() : 0) + 128;
                if (codeBytes > codeBudget) {
                    m_error = Lexer::At(rp.desc.line) + "the passes' shader code together would take more than " +
                              std::to_string(codeBudget) + " bytes; share fewer or smaller code blocks";
                    return false;
                }
            }
        for (RawTechnique& rt : m_techniques) {
            EffectTechniqueDesc& t = desc.techniques.emplace_back();
            t.name = rt.name;
            t.line = rt.line;
            for (RawPass& rp : rt.passes) {
                // Moves out only the description. The block names and their lines stay in rp and
                // are still needed below.
                EffectPassDesc p = std::move(rp.desc);
                const std::string passName = "pass '" + p.name + "'";
                // True when exactly one of the two names is set. With neither, the pass keeps
                // empty sources and only its states.
                if (rp.vertexName.empty() != rp.fragmentName.empty()) {
                    m_error = Lexer::At(p.line) + passName + " has " +
                              (rp.vertexName.empty() ? "fragment code but no vertex code"
                                                     : "vertex code but no fragment code");
                    return false;
                }
                if (!rp.vertexName.empty()) {
                    auto v = m_vertex.find(rp.vertexName);
                    if (v == m_vertex.end()) {
                        m_error = Lexer::At(rp.vertexLine) + "no vertex code named '" + rp.vertexName + "'";
                        return false;
                    }
                    auto f = m_fragment.find(rp.fragmentName);
                    if (f == m_fragment.end()) {
                        m_error = Lexer::At(rp.fragmentLine) + "no fragment code named '" + rp.fragmentName + "'";
                        return false;
                    }
                    // Texture assignments are only for passes without shader code. This check
                    // comes after the whole pass is read, so it does not matter whether the
                    // texture or the shader line comes first.
                    for (const EffectStateAssignment& a : p.states)
                        if (a.kind == EffectStateAssignment::Kind::Texture) {
                            m_error = Lexer::At(a.line) + "Texture[" + std::to_string(a.index) +
                                      "] belongs to passes without shader code; code samples g_Texture0..3 itself";
                            return false;
                        }
                    // GLSL wants the version line before anything else. The helpers come next so
                    // that both the common blocks and the pass's own code can call them.
                    p.vertexSource = "#version 330 core\n";
                    p.vertexSource += gpu::kGlslClipHelpers;
                    p.fragmentSource = "#version 330 core\n";
                    p.fragmentSource += gpu::kGlslAlphaTestHelpers;
                    // Common blocks keep the order of the text and come before the pass's code,
                    // because GLSL needs a declaration ahead of its use. Reordering them can break
                    // blocks that build on one another.
                    for (const CodeBlock& b : m_common) {
                        AppendBlock(p.vertexSource, b);
                        AppendBlock(p.fragmentSource, b);
                    }
                    AppendBlock(p.vertexSource, v->second);
                    AppendBlock(p.fragmentSource, f->second);
                }
                // A pass without shader code has no GLSL declaration to find, so the textures it
                // assigns are marked as declared here.
                for (const EffectStateAssignment& a : p.states)
                    if (a.kind == EffectStateAssignment::Kind::Texture)
                        desc.declares[kEffectTexture0 + a.value] = true;
                t.passes.push_back(std::move(p));
            }
        }
        out = std::move(desc);
        return true;
    }

    Lexer m_lexer;
    size_t m_textSize = 0;
    // The token being looked at; already read from the lexer but not yet consumed.
    Token m_tok;
    std::string m_error;
    std::vector<CodeBlock> m_common;
    std::map<std::string, CodeBlock> m_vertex, m_fragment;
    std::vector<RawTechnique> m_techniques;
};

}  // namespace

// Null for an id outside the table, including the -1 that FindEffectParameter gives for an unknown
// name.
const char* EffectParameterName(int id)
{
    return id >= 0 && id < kEffectParameterCount ? kParameters[id].name : nullptr;
}

// Exact case, as GLSL names are case-sensitive. Gives -1 when the name is no engine parameter.
int FindEffectParameter(std::string_view name)
{
    for (int i = 0; i < kEffectParameterCount; ++i)
        if (name == kParameters[i].name)
            return i;
    return -1;
}

const char* EffectParameterGlslType(int id)
{
    return id >= 0 && id < kEffectParameterCount ? kParameters[id].type : nullptr;
}

// Clears out and errors first, so nothing of an earlier call remains and a failed parse leaves out
// empty. The text is needed only during the call, since the description holds copies.
bool ParseEffectFile(std::string_view text, EffectDesc& out, std::string& errors)
{
    out = EffectDesc();
    errors.clear();
    Parser parser(text);
    EffectDesc desc;
    if (!parser.Parse(desc, errors))
        return false;
    out = std::move(desc);
    return true;
}

// A word scan, not a GLSL parser. Preprocessor lines are not evaluated, so a uniform inside an
// inactive #if is found as well. Lines count from 1 at the start of the given code. Results keep
// the order of declaration, and repeats are not removed.
std::vector<GlslUniform> FindGlslUniforms(std::string_view code)
{
    // Words with their lines, comments removed.
    struct Word {
        std::string text;
        int line;
    };
    std::vector<Word> words;
    int line = 1;
    for (size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n')
                ++i;
        } else if (code.compare(i, 2, "/*") == 0) {
            i += 2;
            while (i < code.size() && code.compare(i, 2, "*/") != 0) {
                // Line breaks inside a comment still count, or the uniforms after it would be
                // reported too high up.
                if (code[i] == '\n')
                    ++line;
                ++i;
            }
            i = std::min(code.size(), i + 2);
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            // Names and numbers are gathered alike; the second step needs only whole words and
            // single punctuation characters.
            const size_t start = i;
            while (i < code.size() && (std::isalnum(static_cast<unsigned char>(code[i])) || code[i] == '_'))
                ++i;
            words.push_back({std::string(code.substr(start, i - start)), line});
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else {
            // Any other character becomes a word of its own, which lets the second step find
            // braces, brackets, commas and semicolons by simple comparison.
            words.push_back({std::string(1, c), line});
            ++i;
        }
    }
    std::vector<GlslUniform> out;
    static const char* const kQualifiers[] = {"lowp", "mediump", "highp", "flat", "smooth", "noperspective"};
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].text != "uniform")
            continue;
        // Skips qualifiers between "uniform" and the type: in "uniform highp vec4 g_Color;" the
        // type is vec4, not highp.
        size_t k = i + 1;
        while (k < words.size() &&
               std::find_if(std::begin(kQualifiers), std::end(kQualifiers),
                            [&](const char* q) { return words[k].text == q; }) != std::end(kQualifiers))
            ++k;
        // Also drops a declaration cut off by the end of the code, as both a type and a name are
        // needed.
        if (k + 1 >= words.size() || words[k].text == "{" || words[k + 1].text == "{")
            continue;  // a uniform block: its members are not engine parameters
        const std::string type = words[k].text;
        ++k;
        // Declarators: name [array] [= init], ... ;
        while (k < words.size()) {
            out.push_back({words[k].text, type, words[k].line});
            ++k;
            // Only a comma outside brackets separates declarators. Without the depth, the commas
            // in vec4(1, 2, 3, 4) would turn 2, 3 and 4 into uniforms.
            int depth = 0;
            while (k < words.size()) {
                const std::string& w = words[k].text;
                if (w == "(" || w == "[")
                    ++depth;
                else if (w == ")" || w == "]")
                    --depth;
                else if (depth == 0 && (w == "," || w == ";"))
                    break;
                ++k;
            }
            if (k >= words.size() || words[k].text == ";")
                break;
            ++k;  // past ','
        }
        // Goes on after the declaration: k is at its ';' or at the end of the words, and the
        // loop's own step moves past it.
        i = k;
    }
    return out;
}
