/*
 * Checks percent-encoding byte by byte, including NUL and non-ASCII bytes, and that form decoding
 * gives the value back.
 */
#include "engine/net/UrlEncode.h"

#include <gtest/gtest.h>

#include "support/HttpTestServer.h"

TEST(UrlEncode, OnlyUnreservedBytesStayAsTheyAre) {
    struct Case {
        std::string value;
        const char* encoded;
    };
    // The last value contains a NUL, so its length of 5 is passed explicitly.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c/d=e&f?g#h%i", "a%20b%2Bc%2Fd%3De%26f%3Fg%23h%25i"},
        {"{\"k\":\"v\"}|", "%7B%22k%22%3A%22v%22%7D%7C"},
        {std::string("\0\x7F\xC3\xA9\xFF", 5), "%00%7F%C3%A9%FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::urlEncode(c.value), c.encoded);
        // What a form decoder reads back is the value itself.
        EXPECT_EQ(testing_support::formDecode(engine::urlEncode(c.value)), c.value);
    }
}
