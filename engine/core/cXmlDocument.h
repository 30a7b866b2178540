#pragma once
// An XML document: one root element, which is the file's top-level element.
// The root is part of the document, so pointers to it stay valid across
// parses; pointers to its old children do not.

#include <string>

#include "engine/core/cXmlNode.h"

class cStream;
class cMemoryStream;
struct cXmlLines;

class cXmlDocument {
public:
    // An empty root named "default".
    cXmlDocument();
    // An empty root of that name.
    explicit cXmlDocument(const std::string& rootName);
    // An empty root named "", then Load from the stream.
    explicit cXmlDocument(cStream& stream);
    virtual ~cXmlDocument();

    cXmlDocument(const cXmlDocument&) = delete;
    cXmlDocument& operator=(const cXmlDocument&) = delete;

    // Reads the whole stream, from its start, into memory and parses it.
    bool Load(cStream& stream);

    // Empties the root, then reads the stream from its position. On a syntax
    // error returns false with the root left without children and attributes
    // (its name and text unchanged); otherwise the root becomes the parsed
    // top-level element.
    // With lines, the reader records where the elements start (cXmlLines).
    bool Parse(cMemoryStream& stream, cXmlLines* lines = nullptr);

    // Parses text held in memory (same rules as Parse).
    bool ParseText(const std::string& text, cXmlLines* lines = nullptr);

    // Truncates the stream and writes the declaration line and the root.
    // Always returns true: the stream's own write failures are not reported.
    bool Save(cStream& stream) const;

    // The bytes Save writes.
    std::string SaveToText() const;

    // Why the last Parse failed (the reader's syntax error); empty after a
    // successful one.
    const std::string& GetParseError() const { return m_parseError; }
    // The line (from 1) where the last failed Parse found the document
    // broken; 0 after a successful one.
    int GetParseErrorLine() const { return m_parseErrorLine; }

    cXmlNode root;

private:
    std::string m_parseError;
    int m_parseErrorLine = 0;
};
