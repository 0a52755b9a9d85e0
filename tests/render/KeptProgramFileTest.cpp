// A kept program's file is read back only when it is exactly what a run
// wrote for this source: anything else on disk (cut, grown, foreign, or a
// header whose numbers lie) is refused before the driver sees it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/window/ProgramBinaryCache.h"

namespace {

const std::string kDigest(64, 'a');

std::string file(const std::string& digest, const std::string& format, const std::string& length,
                 const std::string& binary) {
    return "curbside program 1\n" + digest + "\n" + format + "\n" + length + "\n" + binary;
}

TEST(KeptProgramFile, ReadsBackWhatWasWritten) {
    const std::string binary("\x01\x00\n\xff program", 12);
    const auto kept = cs::parseKeptProgram(file(kDigest, "34624", "12", binary), kDigest);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->format, 34624u);
    EXPECT_EQ(kept->bytes, binary);
}

TEST(KeptProgramFile, RefusesAnythingElse) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"header only", "curbside program 1\n" + kDigest + "\n"},
        {"cut short", file(kDigest, "1", "8", "abcd")},
        {"grown", file(kDigest, "1", "4", "abcdefgh")},
        {"another source's", file(std::string(64, 'b'), "1", "4", "abcd")},
        {"foreign magic", "some other program\n" + file(kDigest, "1", "4", "abcd")},
        {"no binary", file(kDigest, "1", "0", "")},
        {"negative length", file(kDigest, "1", "-4", "abcd")},
        {"length with a sign", file(kDigest, "1", "+4", "abcd")},
        {"length with trailing text", file(kDigest, "1", "4 ", "abcd")},
        {"length past any program", file(kDigest, "1", "99999999999999999999", "abcd")},
        {"length claims gigabytes", file(kDigest, "1", "4294967296", "abcd")},
        {"format past a GLenum", file(kDigest, "4294967296", "4", "abcd")},
        {"format not a number", file(kDigest, "x", "4", "abcd")},
    };
    for (const Case& c : cases) EXPECT_FALSE(cs::parseKeptProgram(c.text, kDigest)) << c.what;
}

}  // namespace
