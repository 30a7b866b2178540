#pragma once
// Turns the bytes of an XML file into a tree of cXmlNodes.
//
// A small tokenizer and state machine for the dialect the engine's own writer
// produces: one top-level element, attributes in double quotes, text only
// directly after a start tag, comments, a declaration and an optional UTF-8
// byte-order mark. It reads one byte at a time (from a stream, or straight
// from bytes in memory), never recurses and does not log: a syntax error
// makes ParseDocument return null, and the error text stays readable through
// GetError for debugging.

#include <cstddef>
#include <string>

class cStream;
class cXmlNode;

class cXmlReader {
public:
    explicit cXmlReader(cStream* stream);
    // The same over bytes in memory, read without a call per byte (files are
    // parsed from memory; a resource list holds hundreds of kilobytes).
    cXmlReader(const unsigned char* bytes, size_t size);

    // Reads the rest of the stream. Returns a new tree whose root is the
    // top-level element (a root with an empty name when the stream holds no
    // element), or null after a syntax error. The caller owns the result.
    cXmlNode* ParseDocument();

    // The last syntax error's text, empty when there was none.
    const std::string& GetError() const { return m_error; }

    // Tokenizer steps.
    bool SkipBlanks();
    bool ReadToken();
    bool ReadQuoted();
    bool ReadText();

    const std::string& GetToken() const { return m_token; }
    unsigned char GetCurrent() const { return m_current; }

    static bool IsBlank(unsigned char c);
    static bool IsDelimiter(unsigned char c);

    // Entity decoding: element text knows "&amp;" and "&quot;"; attribute
    // values also "&#xA;" (dropped) and "&#xD;" (a line feed). One left-to-right
    // scan, so a replacement's result is never looked at again.
    static std::string DecodeText(const std::string& text);
    static std::string DecodeAttribute(const std::string& text);

private:
    bool AtEnd();
    void ReadByte();
    void SkipComment();
    void SkipUntilClose();
    cXmlNode* Fail(cXmlNode* root, const char* format, const std::string& argument);

    cStream* m_stream = nullptr;
    const unsigned char* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_next = 0;
    std::string m_token;
    unsigned char m_current = 0;
    bool m_ended = false;
    std::string m_error;
};
