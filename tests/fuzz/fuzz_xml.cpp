// Coverage-guided fuzzing of the XML reader (libFuzzer). Every input is read,
// from a stream and straight from its bytes (as documents are parsed): both
// must agree, a tree that comes back must be consistent, and writing it and
// reading the result again must work too. Any violation aborts, which the
// fuzzer reports.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlReader.h"
#include "tests/engine/core/xml_support.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    cMemoryStream stream(data, static_cast<uint32_t>(size));
    cXmlReader reader(&stream);
    cXmlNode* root = reader.ParseDocument();
    Require((root != nullptr) == reader.GetError().empty());
    cXmlReader bytesReader(data, size);
    cXmlNode* bytesRoot = bytesReader.ParseDocument();
    Require((bytesRoot != nullptr) == (root != nullptr) && bytesReader.GetError() == reader.GetError());
    if (root) {
        Require(root->GetParent() == nullptr && CheckXmlLinks(root).empty());
        cXmlDocument doc("copy");
        doc.root.Swap(*root);
        const std::string text = doc.SaveToText();
        cXmlDocument fromBytes("copy");
        fromBytes.root.Swap(*bytesRoot);
        Require(fromBytes.SaveToText() == text);
        cXmlDocument again("again");
        again.ParseText(text);
        Require(CheckXmlLinks(&again.root).empty());
    }
    delete root;
    delete bytesRoot;
    return 0;
}
