/*
 * Checks sha256Hex against fixed lowercase 64-character hex digests. The inputs include the empty
 * string, a short ASCII text, lengths around block boundaries, a million-byte run and a short
 * non-ASCII input ending in a newline.
 */
#include "core/sha256.h"

#include <gtest/gtest.h>

#include <utility>

namespace ts {
namespace {

// The lengths around the padding's edges (55, 56, 64, 119 bytes) and a long run.
TEST(Sha256, MatchesKnownDigests) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"\xe3\x83\xa1\xe3\x83\xa2\n", "5a3de531efc9df57994b60b3f4f1799281b342871872539fd30ab27f04e11e2f"},
    };
    // A failure prints the input's size rather than the input itself, which keeps the million-byte
    // case readable.
    for (const auto& [bytes, digest] : cases) EXPECT_EQ(sha256Hex(bytes), digest) << bytes.size() << " bytes";
}

}  // namespace
}  // namespace ts
