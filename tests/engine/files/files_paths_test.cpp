/*
 * Table-driven checks of how cFilePath splits a path and which names MatchesWildcard accepts. Each
 * table row runs as a test of its own, and the PrintTo overloads supply the text gtest shows for a
 * row.
 */
#include <gtest/gtest.h>

#include "engine/files/cDirectory.h"
#include "engine/files/cFilePath.h"

// One path and the parts expected from it; directory comes without its closing separator.
struct PathCase {
    const char* name;
    const char* path;
    const char* directory;
    const char* fileName;
    const char* extension;
    const char* stem;
};

// Found by argument-dependent lookup, so it must stay in the namespace of PathCase. Otherwise
// gtest falls back to dumping the struct's bytes.
void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(FilePath, Splits)
{
    const PathCase c = GetParam();
    const cFilePath p(c.path);
    EXPECT_EQ(c.path, p.full);
    EXPECT_EQ(c.directory, p.directory);
    EXPECT_EQ(c.fileName, p.name);
    EXPECT_EQ(c.extension, p.extension);
    EXPECT_EQ(c.stem, p.stem);

    const cFilePath copy = p;
    EXPECT_EQ(p.full, copy.full);
    EXPECT_EQ(p.stem, copy.stem);
}

// The last separator of either kind ends the directory, and the last dot after it starts the
// extension. The stem rejoins directory and name with '/': a\b\x.y.Z gives a\b, x.y and z, hence
// a\b/x.y. With an empty directory no slash is added, so /abs.Bin has the stem abs. Only ASCII
// letters are lowered. Row names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Table, FilePath,
    ::testing::Values(PathCase{"Slashes", "a/b/Name.TGA", "a/b", "Name", "tga", "a/b/Name"},
        PathCase{"Backslashes", "a\\b\\x.y.Z", "a\\b", "x.y", "z", "a\\b/x.y"},
        PathCase{"MixedLastWins", "data\\tex/ture.PnG", "data\\tex", "ture", "png", "data\\tex/ture"},
        PathCase{"MixedBackslashLast", "data/tex\\ture.jpg", "data/tex", "ture", "jpg", "data/tex/ture"},
        PathCase{"NoExtension", "noext", "", "noext", "", "noext"},
        PathCase{"DotInFolderOnly", "v1.2/readme", "v1.2", "readme", "", "v1.2/readme"},
        PathCase{"SeveralDots", "archive.tar.GZ", "", "archive.tar", "gz", "archive.tar"},
        PathCase{"TrailingDot", "name.", "", "name", "", "name"},
        PathCase{"LeadingDot", ".hidden", "", "", "hidden", ""},
        PathCase{"OnlyNonAsciiLowered", "x.\xC3\x89XT", "", "x", "\xC3\x89xt", "x"},
        PathCase{"TrailingSeparator", "dir/", "dir", "", "", "dir/"},
        PathCase{"Rooted", "/abs.Bin", "", "abs", "bin", "abs"},
        PathCase{"Empty", "", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct WildcardCase {
    const char* name;
    const char* pattern;
    bool matches;
};

// The row "a.txt" with "*.*" prints as a.txt_vs_STAR.STAR.
void PrintTo(const WildcardCase& c, std::ostream* os)
{
    // Names without wildcard characters, so that test filters take them literally.
    for (const char* t : {c.name, "_vs_", c.pattern})
        for (const char* q = t; *q; ++q)
            *os << (*q == '*' ? "STAR" : *q == '?' ? "ANY" : std::string(1, *q));
}

class Wildcard : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcard, Table)
{
    EXPECT_EQ(GetParam().matches, MatchesWildcard(GetParam().name, GetParam().pattern))
        << GetParam().name << " ~ " << GetParam().pattern;
}

// As the rows show, a trailing ".*" also accepts a name without a dot, '*' may stand for nothing,
// and '?' needs exactly one character. For abcbc against a*bc the star has to take "bc", since
// stopping at the first "bc" would leave text over.
INSTANTIATE_TEST_SUITE_P(Table, Wildcard,
    ::testing::Values(WildcardCase{"a.txt", "*.*", true}, WildcardCase{"noext", "*.*", true},
        WildcardCase{"a.txt", "*", true}, WildcardCase{"a.TXT", "*.txt", true}, WildcardCase{"a.txt", "*.tga", false},
        WildcardCase{"scene.xml.bak", "*.xml", false}, WildcardCase{"scene.xml.bak", "*.xml*", true},
        WildcardCase{"ab", "a?", true}, WildcardCase{"a", "a?", false}, WildcardCase{"abc", "a*c", true},
        WildcardCase{"abcbc", "a*bc", true}, WildcardCase{"abcb", "a*bc", false}, WildcardCase{"x", "x.*", true},
        WildcardCase{"x.y", "x", false}, WildcardCase{"", "*", true}, WildcardCase{"", "?", false}));
