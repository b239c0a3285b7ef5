/*
 * Checks the HTML page shown when a load fails. Each LoadFailure cause has its own wording, and
 * the failed address comes back as a retry link. The address is HTML-escaped, so quotes, angle
 * brackets, ampersands and apostrophes turn into entities and cannot open a tag. The page's
 * content security policy allows only inline styles, so no script in it runs.
 */
#include "browser/load_failure.h"

#include <gtest/gtest.h>

namespace ts::browser {
namespace {

TEST(LoadFailurePage, NamesTheCauseShowsTheAddressAndRetriesIt) {
    const std::pair<LoadFailure, const char*> causes[] = {
        {LoadFailure::NoNetwork, "ネットワークにつながっていません"},
        {LoadFailure::NotFound, "サーバーが見つかりません"},
        {LoadFailure::Refused, "接続を拒否しました"},
        {LoadFailure::Untrusted, "証明書は信頼できない"},
        {LoadFailure::TimedOut, "時間切れになりました"},
        {LoadFailure::Other, "ページを読み込めませんでした"},
    };
    for (const auto& [failure, words] : causes) {
        const std::string page = loadFailurePage(failure, "https://example.com/");
        EXPECT_NE(page.find(words), std::string::npos) << words;
        EXPECT_NE(page.find("<a class=\"retry\" role=\"button\" href=\"https://example.com/\">"), std::string::npos);
    }
}

TEST(LoadFailurePage, TheAddressCannotAddMarkupAndNothingRuns) {
    const std::string page =
        loadFailurePage(LoadFailure::NotFound, "https://x.invalid/?q=\"><script>alert(1)</script>&'");
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("https://x.invalid/?q=&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&amp;&#39;"),
              std::string::npos);
    EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""), std::string::npos);
}

}  // namespace
}  // namespace ts::browser
