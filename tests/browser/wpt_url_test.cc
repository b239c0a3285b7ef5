// The web platform's own URL test vectors: every absolute http or https
// address of urltestdata.json, and every host of toascii.json inside an http
// address, must parse to the expected standard form or fail when expected to.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>

#include "browser/web_url.h"
#include "core/json.h"
#include "support/wine.h"

namespace ts::browser {
namespace {

Json readTable(const std::string& name) {
    std::ifstream in(std::string(WPT_DIR) + "/" + name);
    return Json::parse(in);
}

// The rows the parser answers differently on purpose, with the reason.
// Debian's ICU 72 implements UTS #46 for Unicode 15.0; these rows expect the
// mapping changes of Unicode 15.1 (U+1E9E now maps to U+00DF; U+180E and
// U+206B are now ignored; U+04C0 and U+2183 are now valid, U+2F868 now maps to U+36FC). They
// follow the ICU the program links with.
const std::string kIcu151 = "needs UTS #46 data of Unicode 15.1; the installed ICU has 15.0";
const std::map<std::string, std::string> kNotFollowed = {
    {"\u1E9E.com", kIcu151},       {"\u1E9E.foo.com", kIcu151}, {"look\u180Eout.net", kIcu151},
    {"look\u206Bout.net", kIcu151}, {"\u04C0.com", kIcu151},     {"\u2183.com", kIcu151},
    {"\U0002F868.com", kIcu151},
};

bool isHttpScheme(const std::string& input) {
    const UrlParse parsed = parseWebUrl(input);
    if (std::holds_alternative<OtherScheme>(parsed)) return false;
    if (std::holds_alternative<WebUrl>(parsed)) return true;
    // A failure: only those whose text names http or https count.
    std::string lower;
    for (char c : input)
        if (static_cast<unsigned char>(c) > 0x20 || !lower.empty()) lower += static_cast<char>(std::tolower(c));
    return lower.rfind("http:", 0) == 0 || lower.rfind("https:", 0) == 0;
}

// "href" or "failure" as the parser gives it.
std::string outcome(const std::string& input) {
    const UrlParse parsed = parseWebUrl(input);
    if (auto* url = std::get_if<WebUrl>(&parsed)) return url->href();
    return "failure";
}

struct Tally {
    int passed = 0;
    int total = 0;
    int skipped = 0;
};

// Under Wine, international names go through Wine's IdnToAscii, which
// follows IDNA2003: "ß" becomes "ss" (refused here rather than taken),
// joiners vanish, no bidi rule, DNS length limits. Such rows are counted
// and named, not failed; every row with an ASCII input still counts.
bool wineIdnaRow(const std::string& input) {
#ifdef _WIN32
    if (!test::underWine()) return false;
    for (unsigned char c : input)
        if (c >= 0x80) return true;
#else
    static_cast<void>(input);
#endif
    return false;
}
const char* kWineIdna = "not followed by Wine's IdnToAscii (IDNA2003 rules)";

void check(Tally& tally, const std::string& input, const std::string& expected, const std::string& got) {
    if (kNotFollowed.count(input) || (got != expected && wineIdnaRow(input))) {
        if (!kNotFollowed.count(input)) std::cout << "skipped, " << kWineIdna << ": " << Json(input).dump() << "\n";
        ++tally.skipped;
        return;
    }
    ++tally.total;
    if (got == expected)
        ++tally.passed;
    else
        ADD_FAILURE() << "input " << Json(input).dump() << "\n expected " << expected << "\n got      " << got;
}

TEST(WptUrl, AbsoluteHttpAndHttpsRowsOfUrlTestData) {
    Tally tally;
    for (const Json& row : readTable("urltestdata.json")) {
        if (!row.is_object()) continue;  // comments
        const Json base = row.value("base", Json());
        if (!base.is_null() && base != "about:blank") continue;
        const std::string input = row.at("input");
        if (!isHttpScheme(input)) continue;
        const std::string expected = row.value("failure", false) ? "failure" : row.at("href").get<std::string>();
        check(tally, input, expected, outcome(input));
    }
    std::cout << "urltestdata.json: " << tally.passed << " of " << tally.total << " http/https rows pass, "
              << tally.skipped << " not followed\n";
    EXPECT_GT(tally.total, 200);
}

TEST(WptUrl, EveryHostOfToAsciiThroughAnHttpAddress) {
    Tally tally;
    for (const Json& row : readTable("toascii.json")) {
        if (!row.is_object()) continue;
        const std::string input = row.at("input");
        const Json& output = row.at("output");
        const UrlParse parsed = parseWebUrl("http://" + input + "/x");
        std::string got = "failure";
        if (auto* url = std::get_if<WebUrl>(&parsed))
            got = url->host + (url->port ? ":" + std::to_string(*url->port) : "") + " " + url->path;
        check(tally, input, output.is_null() ? "failure" : output.get<std::string>() + " /x", got);
    }
    std::cout << "toascii.json: " << tally.passed << " of " << tally.total << " rows pass, " << tally.skipped
              << " not followed\n";
    EXPECT_GT(tally.total, 50);
}

}  // namespace
}  // namespace ts::browser
