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
#include <vector>

class cStream;
class cXmlNode;

// What a reading can tell beside the tree, for tools that point an author at
// a line: where each element starts, and the first thing read that the
// reader accepts although it is not well-formed XML (an element still open
// at the end, a value not in double quotes, which reads as the next quoted
// text, a second top-level element).
struct cXmlLines {
    // The line (from 1) of each element's start tag in document order, the
    // top-level element first; a second top-level element adds none.
    std::vector<int> elements;
    // Empty when there is nothing of the kind. After a syntax error, what
    // breaks the document, in words.
    std::string problem;
    int problemLine = 0;
};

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
    // The line (from 1) of the last token read: after a syntax error, the
    // line where the document breaks.
    int GetLine() const { return m_tokenLine; }
    // The next ParseDocument fills lines (cleared first) as well; null stops it.
    void RecordLines(cXmlLines* lines) { m_lines = lines; }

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
    // The first problem of a recorded reading is kept; a syntax error
    // (NoteFailure, at the last token's line) replaces it.
    void NoteProblem(const std::string& problem, int line);
    void NoteFailure(const std::string& failure);

    cStream* m_stream = nullptr;
    const unsigned char* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_next = 0;
    std::string m_token;
    unsigned char m_current = 0;
    bool m_ended = false;
    std::string m_error;
    // The line of the current byte, and of the last token's first byte.
    int m_line = 1;
    int m_tokenLine = 1;
    // The last quoted value did not start with a double quote.
    bool m_unquoted = false;
    cXmlLines* m_lines = nullptr;
    // The start lines of the elements open, while lines are recorded.
    std::vector<int> m_openLines;
};
