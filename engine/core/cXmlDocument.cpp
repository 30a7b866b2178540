/*
 * Turns streams or text into a tree of nodes and back. Load and ParseText both wrap their input in
 * a memory stream and end in Parse, which lets cXmlReader build a separate tree and then moves it
 * into the root; Save writes what SaveToText returns.
 */
#include "engine/core/cXmlDocument.h"

#include "engine/core/cStream.h"
#include "engine/core/cXmlReader.h"
#include "engine/core/cXmlWriter.h"

cXmlDocument::cXmlDocument()
    : root("default")
{
}

cXmlDocument::cXmlDocument(const std::string& rootName)
    : root(rootName)
{
}

cXmlDocument::cXmlDocument(cStream& stream)
    : root(std::string())
{
    Load(stream);
}

cXmlDocument::~cXmlDocument() = default;

bool cXmlDocument::Load(cStream& stream)
{
    cMemoryStream memory(stream);
    return Parse(memory);
}

bool cXmlDocument::Parse(cMemoryStream& stream, cXmlLines* lines)
{
    root.Clear();
    m_parseError.clear();
    m_parseErrorLine = 0;
    // Bytes before the position are ignored: position 10 in a stream of 100 bytes leaves 90 to
    // parse.
    const uint32_t at = stream.GetPosition();
    cXmlReader reader(stream.GetBuffer() + at, stream.GetSize() - at);
    reader.RecordLines(lines);
    cXmlNode* parsed = reader.ParseDocument();
    if (!parsed) {
        m_parseErrorLine = reader.GetLine();
        m_parseError = reader.GetError();
        // The reader's messages end in a line break, which is cut here.
        while (!m_parseError.empty() && (m_parseError.back() == '\n' || m_parseError.back() == ' '))
            m_parseError.pop_back();
        if (m_parseError.empty())
            m_parseError = "syntax error";
        return false;
    }
    // Swap keeps the root's address and hands its old name and text to the parsed node, which is
    // deleted with them.
    root.Swap(*parsed);
    delete parsed;
    return true;
}

bool cXmlDocument::ParseText(const std::string& text, cXmlLines* lines)
{
    // The size is cast to 32 bits below, which a longer text would not survive.
    if (text.size() > UINT32_MAX) {
        root.Clear();
        m_parseError = "text too long";
        m_parseErrorLine = 0;
        return false;
    }
    cMemoryStream memory(text.data(), static_cast<uint32_t>(text.size()));
    return Parse(memory, lines);
}

bool cXmlDocument::Save(cStream& stream) const
{
    const std::string text = SaveToText();
    stream.SetSize(0);
    stream.Seek(0, 0);
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    return true;
}

std::string cXmlDocument::SaveToText() const
{
    std::string text;
    cXmlWriter::WriteDocument(root, text);
    return text;
}
