/*
 * Parses XML bytes, from memory or from a stream, into a tree of cXmlNode with a small state
 * machine. ReadByte keeps one byte of lookahead in m_current; ReadToken, ReadQuoted and ReadText
 * build m_token from it. ParseDocument drives them, moving its current node down on a start tag
 * and back to the parent on an end tag. Syntax errors go through Fail, which deletes the tree,
 * while lesser problems are only noted in m_lines when that is set.
 */
#include "engine/core/cXmlReader.h"

#include "engine/core/StringFunctions.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlNode.h"

namespace {

// What the next token may be: kOutside waits for "<", kAfterOpen for a name, "/", "?xml" or a
// comment, kInsideTag for an attribute or the end of the tag, and kClosingTag for the name after
// "</".
enum State { kOutside = 0, kAfterOpen = 1, kClosingTag = 2, kInsideTag = 3 };

struct Entity {
    std::string_view written;
    std::string_view read;
};

// Works in one pass from left to right, so decoded text is not decoded again: "&amp;quot;" becomes
// "&quot;". An "&" that starts none of the given entities is copied as it stands.
std::string Decode(const std::string& text, const Entity* entities, int count)
{
    std::string out;
    out.reserve(text.size());
    std::string_view rest = text;
    while (!rest.empty()) {
        bool replaced = false;
        if (rest.front() == '&') {
            for (int i = 0; i < count; ++i) {
                if (rest.substr(0, entities[i].written.size()) == entities[i].written) {
                    out += entities[i].read;
                    rest.remove_prefix(entities[i].written.size());
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += rest.front();
            rest.remove_prefix(1);
        }
    }
    return out;
}

} // namespace

cXmlReader::cXmlReader(cStream* stream)
    : m_stream(stream)
{
    m_token.reserve(1000);
}

cXmlReader::cXmlReader(const unsigned char* bytes, size_t size)
    : m_bytes(bytes)
    , m_size(bytes ? size : 0)
{
    m_token.reserve(1000);
}

bool cXmlReader::IsBlank(unsigned char c)
{
    return c == 0 || c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool cXmlReader::IsDelimiter(unsigned char c)
{
    return c == '<' || c == '"' || c == '>' || c == ' ' || c == '=' || c == '/' || c == '\t';
}

std::string cXmlReader::DecodeText(const std::string& text)
{
    static const Entity entities[] = {{"&amp;", "&"}, {"&quot;", "\""}};
    return Decode(text, entities, 2);
}

std::string cXmlReader::DecodeAttribute(const std::string& text)
{
    // The written pair "&#xD;&#xA;" reads as one line break, while a lone "&#xA;" vanishes.
    static const Entity entities[] = {{"&amp;", "&"}, {"&quot;", "\""}, {"&#xA;", ""}, {"&#xD;", "\n"}};
    return Decode(text, entities, 4);
}

bool cXmlReader::AtEnd()
{
    // In memory this is true as soon as the last byte has been loaded into m_current, before that
    // byte has been used.
    if (m_bytes)
        return m_ended || m_next >= m_size;
    return m_ended || !m_stream || m_stream->IsEof();
}

void cXmlReader::ReadByte()
{
    // At the end nothing is read and current keeps its byte. A stream whose
    // end test never fires (a file stream) ends at its first empty read.
    const unsigned char previous = m_current;
    if (m_bytes) {
        if (m_next < m_size)
            m_current = m_bytes[m_next++];
        else
            m_ended = true;
    } else {
        unsigned char c = 0;
        if (m_stream && m_stream->Read(&c, 1) == 1)
            m_current = c;
        else
            m_ended = true;
    }
    // Counted on leaving the line break, so the break itself still belongs to the line it ends.
    if (previous == '\n' && !m_ended)
        ++m_line;
}

bool cXmlReader::SkipBlanks()
{
    while (IsBlank(m_current)) {
        if (AtEnd())
            break;
        ReadByte();
        if (AtEnd())
            break;
    }
    return AtEnd();
}

// Puts the next delimiter, or the run of bytes up to one, into m_token. False means the input is
// used up, yet m_token may still hold a valid last token.
bool cXmlReader::ReadToken()
{
    m_token.clear();
    SkipBlanks();
    m_tokenLine = m_line;
    m_token += static_cast<char>(m_current);
    if (IsDelimiter(m_current)) {
        ReadByte();
    } else {
        while (!AtEnd()) {
            ReadByte();
            if (AtEnd() || IsDelimiter(m_current))
                break;
            m_token += static_cast<char>(m_current);
        }
    }
    return !AtEnd();
}

bool cXmlReader::ReadQuoted()
{
    SkipBlanks();
    // Without an opening quote the scan goes on to the next one: in a=1 b="2" the attribute a gets
    // the value 2 and b is passed over.
    m_unquoted = m_current != '"';
    while (m_current != '"' && !AtEnd())
        ReadByte();
    m_token.clear();
    if (m_current == '"') {
        while (!AtEnd()) {
            ReadByte();
            if (m_current == '"')
                break;
            m_token += static_cast<char>(m_current);
        }
    }
    // The zero replaces the closing quote and is skipped as a blank; left in place, the quote
    // would become the next token.
    m_current = 0;
    return AtEnd();
}

bool cXmlReader::ReadText()
{
    while (IsBlank(m_current) && !AtEnd())
        ReadByte();
    m_token.clear();
    // The "<" stays in m_current, where the next ReadToken picks it up.
    while (m_current != '<') {
        m_token += static_cast<char>(m_current);
        if (AtEnd())
            break;
        ReadByte();
    }
    TrimString(m_token);
    return AtEnd();
}

void cXmlReader::SkipComment()
{
    // Two dashes in a row end the comment's text, then its ">" token. The
    // count starts on the byte after the comment's first token, so dashes glued
    // to "!--" are not seen.
    int dashes = m_current == '-' ? 1 : 0;
    while (dashes < 2 && !AtEnd()) {
        ReadByte();
        dashes = m_current == '-' ? dashes + 1 : 0;
    }
    SkipUntilClose();
}

void cXmlReader::SkipUntilClose()
{
    while (ReadToken() && m_token != ">") {
    }
}

cXmlNode* cXmlReader::Fail(cXmlNode* root, const char* format, const std::string& argument)
{
    // The argument may refer to a name inside the tree, so the message is finished before the root
    // is deleted.
    m_error = format;
    const size_t at = m_error.find("%s");
    if (at != std::string::npos)
        m_error.replace(at, 2, argument);
    delete root;
    return nullptr;
}

// Keeps the first problem only; NoteFailure overwrites it, since a failure ends the parse.
void cXmlReader::NoteProblem(const std::string& problem, int line)
{
    if (m_lines && m_lines->problem.empty()) {
        m_lines->problem = problem;
        m_lines->problemLine = line;
    }
}

void cXmlReader::NoteFailure(const std::string& failure)
{
    if (m_lines) {
        m_lines->problem = failure;
        m_lines->problemLine = m_tokenLine;
    }
}

cXmlNode* cXmlReader::ParseDocument()
{
    m_error.clear();
    if (m_lines)
        *m_lines = cXmlLines();
    m_openLines.clear();
    cXmlNode* root = new cXmlNode(std::string());
    cXmlNode* current = nullptr;
    State state = kOutside;

    // For <a x="1">hi</a> the tokens are "<", "a", "x", "=", the quoted 1, ">", the text hi, "<",
    // "/" and "a". If the bytes in memory end with that tag, ReadToken returns false on the last
    // "a", and the code after the loop deals with it.
    while (ReadToken()) {
        switch (state) {
        case kOutside:
            if (m_token == "<")
                state = kAfterOpen;
            else if (m_token.compare(0, 3, "\xEF\xBB\xBF") == 0)
                ; // byte-order mark
            else {
                NoteFailure("\"" + m_token + "\" stands outside any element's start and end tags");
                return Fail(root, "XmlError::Open tag waiting, but found :%s\n", m_token);
            }
            break;

        case kAfterOpen:
            if (m_token.compare(0, 3, "!--") == 0) {
                SkipComment();
                state = kOutside;
            } else if (m_token == "/") {
                state = kClosingTag;
            } else if (m_token == "?xml") {
                SkipUntilClose();
                state = kOutside;
            } else {
                if (!current) {
                    // The top-level element is the root itself; a later
                    // top-level element renames it and adds to its children.
                    if (m_lines && !root->name.empty())
                        NoteProblem("a second top-level element <" + m_token + ">", m_tokenLine);
                    else if (m_lines)
                        m_lines->elements.push_back(m_tokenLine);
                    root->name = m_token;
                    current = root;
                } else {
                    cXmlNode* element = new cXmlNode(m_token);
                    current->AddChild(element);
                    current = element;
                    if (m_lines)
                        m_lines->elements.push_back(m_tokenLine);
                }
                if (m_lines)
                    m_openLines.push_back(m_tokenLine);
                state = kInsideTag;
            }
            break;

        case kInsideTag:
            if (m_token == "/") {
                // The result is not tested, because it can be false while m_token holds the ">"
                // that ends the input.
                ReadToken();
                if (m_token != ">") {
                    NoteFailure("\"/\" in <" + current->name + "> is not followed by \">\"");
                    return Fail(root, "Xml::Missed close branch in node %s\n", current->name);
                }
                current = current->GetParent();
                if (!m_openLines.empty())
                    m_openLines.pop_back();
                state = kOutside;
            } else if (m_token == ">") {
                // Only text right after a start tag becomes the value. In <a>x<b/>y</a> the "y" is
                // met in kOutside and fails the parse.
                ReadText();
                current->value = DecodeText(m_token);
                state = kOutside;
            } else {
                // The attribute is linked into the tree at once, so Fail frees it with the root.
                cXmlNode* attribute = current->AddAttribute(m_token);
                ReadToken();
                if (m_token != "=") {
                    NoteFailure("the attribute \"" + attribute->name + "\" of <" + current->name +
                                "> has no \"=\" and value");
                    return Fail(root, "Xml::Expected '=' but found %s\n", m_token);
                }
                // Taken before ReadQuoted, which may read past line breaks.
                const int line = m_line;
                ReadQuoted();
                if (m_unquoted)
                    NoteProblem("the value of \"" + attribute->name + "\" is not in double quotes", line);
                attribute->value = DecodeAttribute(m_token);
            }
            break;

        case kClosingTag:
            if (!current || m_token != current->name) {
                NoteFailure(current ? "</" + m_token + "> where <" + current->name + "> (line " +
                                          std::to_string(m_openLines.empty() ? 0 : m_openLines.back()) +
                                          ") is still open"
                                    : "</" + m_token + "> closes no element");
                return Fail(root, "Xml::Looking for name %s but found\n", current ? current->name : std::string());
            }
            // The root has no parent, so closing it makes current null, and a start tag after that
            // is handled as a top-level one.
            current = current->GetParent();
            if (!m_openLines.empty())
                m_openLines.pop_back();
            SkipUntilClose();
            state = kOutside;
            break;
        }
    }
    // The bytes may end with the last token of a closing tag ("</a>" or
    // "/>"), which the loop above never gets to: that element is closed all
    // the same.
    const bool closedAtEnd = (state == kClosingTag && current && m_token == current->name) ||
                             (state == kInsideTag && m_token == "/" && m_current == '>');
    // m_openLines is filled only when lines are recorded, so this step affects the note below and
    // not the tree.
    if (closedAtEnd && current && !m_openLines.empty()) {
        current = current->GetParent();
        m_openLines.pop_back();
    }
    if (current && !m_openLines.empty())
        NoteProblem("<" + current->name + "> is not closed", m_openLines.back());
    // Input that ends early still returns what was built so far; empty input gives a root without
    // a name.
    return root;
}
