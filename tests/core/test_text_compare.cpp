#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/Text.h"

// Names compare as their folded forms do, byte for byte, including the
// two-byte accented letters and broken sequences.
TEST(TextCompare, SameTextAgreesWithFolding)
{
    for (auto [a, b, same] : {std::tuple{"Reel 1", "REEL 1", true}, {"Reel 1", "Reel 2", false},
                              {"Cesta \xC3\x89", "cesta \xC3\xA9", true},   // É / é
                              {"\xC3\x97", "\xC3\xB7", false},             // × is no letter
                              {"a\xC3", "A\xC3", true}, {"", "", true}, {"a", "ab", false}})
        EXPECT_EQ(sameText(a, b), same) << a << " / " << b;

    // Every pair of strings up to three bytes long over an alphabet of the bytes that matter.
    const std::string alphabet = "aAZz\xC3\x80\xA0\x97\xB7\x9E\xBE\x9F";
    std::vector<std::string> texts{""};
    for (size_t len = 0, from = 0; len < 3; ++len) {
        const size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
            for (char c : alphabet)
                texts.push_back(texts[i] + c);
        from = to;
    }
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            if (a.size() == b.size()) {
                ASSERT_EQ(sameText(a, b), foldCase(a) == foldCase(b)) << a << " / " << b;
            }
        }
    }
}
