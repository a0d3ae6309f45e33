// The one UTF-8 rule of the suite: what it takes as well-formed, and where it resumes after a
// sequence it does not.

#include "utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarnwick::utf8 {
namespace {

struct Case {
    const char* name;
    // Filled from a literal, which ends at its first zero byte, so U+0000 cannot be added as a
    // plain literal.
    std::string text;
    std::vector<char32_t> decoded;  // kInvalid for each byte the reader steps over
};

TEST(Utf8, DecodesWellFormedTextAndRefusesEveryOtherForm) {
    // The refused forms would give a value if merely unpacked: C0 AF and E0 80 AF a slash, ED A0
    // 80 U+D800, F4 90 80 80 U+110000. The literal before "a" is split because a hex escape would
    // otherwise swallow that letter.
    const std::vector<Case> cases = {
        {"ASCII", "Az", {'A', 'z'}},
        {"two, three and four bytes",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         {0xE9, 0x20AC, 0x1F600}},
        {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"overlong slash", "\xC0\xAF", {kInvalid, kInvalid}},
        {"overlong in three bytes", "\xE0\x80\xAF", {kInvalid, kInvalid, kInvalid}},
        {"surrogate", "\xED\xA0\x80", {kInvalid, kInvalid, kInvalid}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {kInvalid, kInvalid, kInvalid, kInvalid}},
        {"cut short, then ASCII",
         "\xE2\x82"
         "a",
         {kInvalid, kInvalid, 'a'}},
        {"lone continuation", "\x80", {kInvalid}},
        {"no such lead",
         "\xF8\x88\x80\x80\x80",
         {kInvalid, kInvalid, kInvalid, kInvalid, kInvalid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> decoded;
        // The loop has no step of its own: Next must move i forward on bad bytes too, or it would
        // not end.
        for (std::size_t i = 0; i < c.text.size();) decoded.push_back(Next(c.text, i));
        EXPECT_EQ(decoded, c.decoded);
        const bool wellFormed =
            std::find(c.decoded.begin(), c.decoded.end(), kInvalid) == c.decoded.end();
        EXPECT_EQ(IsWellFormed(c.text), wellFormed);
        // Only well-formed text can make the round trip, since kInvalid does not tell which byte
        // it replaced.
        if (wellFormed) {
            std::string encoded;
            for (char32_t cp : decoded) Append(encoded, cp);
            EXPECT_EQ(encoded, c.text);
        }
    }
}

}  // namespace
}  // namespace tarnwick::utf8
