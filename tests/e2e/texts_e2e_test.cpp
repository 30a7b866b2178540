// "-pack" stores a text resource declared in a resource list in the binary
// text form, read here with a pack parser of its own and zlib directly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <vector>

#include "support/program_runner.h"

namespace {

using namespace kit;
using Bytes = std::vector<uint8_t>;

uint32_t Le32(const Bytes& b, size_t at)
{
    if (at + 4 > b.size())
        throw std::string("pack ends early");
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::string TakeString(const Bytes& b, size_t& at)
{
    const uint32_t n = Le32(b, at);
    if (at + 4 + n > b.size())
        throw std::string("pack ends early");
    std::string s(b.begin() + long(at) + 4, b.begin() + long(at) + 4 + n);
    at += 4 + n;
    return s;
}

// A stored block, or a compressed one: u32 original size, then zlib data.
Bytes Unpack(const Bytes& block, const std::string& method)
{
    if (method.empty())
        return block;
    const uint32_t size = Le32(block, 0);
    Bytes out(size);
    uLongf n = size;
    if (uncompress(out.data(), &n, block.data() + 4, uLong(block.size() - 4)) != Z_OK || n != size)
        throw std::string("block does not inflate");
    return out;
}

// The kind and the uncompressed bytes of the named entry of a pack file.
bool FindEntry(const Bytes& pack, const std::string& wanted, std::string& kind, Bytes& data)
{
    size_t at = 4;
    const std::string indexMethod = TakeString(pack, at);
    const uint32_t stored = Le32(pack, at);
    const Bytes index = Unpack(Bytes(pack.begin() + long(at) + 4, pack.begin() + long(at) + 4 + stored), indexMethod);
    at += 4 + stored;
    std::vector<std::vector<std::string>> lists(3); // methods, kinds, names
    size_t i = 0;
    for (auto& list : lists) {
        const uint32_t count = Le32(index, i);
        i += 4;
        for (uint32_t k = 0; k < count; ++k)
            list.push_back(TakeString(index, i));
    }
    const uint32_t entries = Le32(pack, at);
    at += 4;
    for (uint32_t e = 0; e < entries; ++e, at += 20) {
        if (lists[2].at(Le32(pack, at + 12)) != wanted)
            continue;
        kind = lists[1].at(Le32(pack, at + 8));
        const uint32_t offset = Le32(pack, at), size = Le32(pack, at + 4);
        data = Unpack(Bytes(pack.begin() + offset, pack.begin() + offset + size), lists[0].at(Le32(pack, at + 16)));
        return true;
    }
    return false;
}

Bytes ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TextPack : public ProgramRun {
protected:
    TextPack() : ProgramRun("rqx-texts-e2e") {}

    int Run(const std::string& argument, const std::string& name)
    {
        const pid_t pid = Start(name, {argument});
        int status = 0;
        if (Wait(pid, status, 120))
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
};

} // namespace

TEST_F(TextPack, PacksStoreDeclaredTextResourcesInTheBinaryForm)
{
    WriteText(folder / "data/texts/credits.resource", R"(<?xml version="1.0" encoding="UTF-8"?>
<list><resource name="credits" type="text_resource">
  <chapter name="credits"><section name="team"><phrase name="code" text="Us"/><phrase name="art" text="Я\nto"/></section></chapter>
</resource></list>)");
    WriteText(folder / "localization/texts/menu_texts.xml", R"(<group><group name="texts"/></group>)");
    ASSERT_EQ(Run("-pack", "first"), 0) << Output("first");

    // Keys ascending: "art" before "code"; "Я" is one unit, "\n" a line feed.
    const Bytes expected = {
        1, 0, 0, 0, 7, 0, 0, 0, 'c', 'r', 'e', 'd', 'i', 't', 's',          // one chapter "credits"
        1, 0, 0, 0, 4, 0, 0, 0, 't', 'e', 'a', 'm',                         // one section "team"
        2, 0, 0, 0,                                                         // two texts
        3, 0, 0, 0, 'a', 'r', 't', 4, 0, 0, 0, 0x2F, 0x04, 0x0A, 0, 't', 0, 'o', 0,
        4, 0, 0, 0, 'c', 'o', 'd', 'e', 2, 0, 0, 0, 'U', 0, 's', 0,
    };
    std::string kind;
    Bytes data;
    ASSERT_TRUE(FindEntry(ReadBytes(folder / "my_data"), "credits", kind, data));
    EXPECT_EQ(kind, "text_resource");
    EXPECT_EQ(data, expected);
    ASSERT_TRUE(FindEntry(ReadBytes(folder / "my_localization"), "menu_texts", kind, data));
    EXPECT_EQ(kind, "xml");

    // Packed again from the packs, the text resource comes back whole.
    fs::rename(folder / "data", folder / "data.folder");
    fs::rename(folder / "my_data", folder / "data");
    ASSERT_EQ(Run("-pack", "second"), 0) << Output("second");
    ASSERT_TRUE(FindEntry(ReadBytes(folder / "my_data"), "credits", kind, data));
    EXPECT_EQ(kind, "text_resource");
    EXPECT_EQ(data, expected);
}
