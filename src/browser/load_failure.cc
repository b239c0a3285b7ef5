/*
 * Builds the failure page as one HTML string: a fixed stylesheet and heading, the cause sentence
 * chosen by causeText, and the escaped address. The address is shown as text and also used as the
 * retry link's href.
 */
#include "browser/load_failure.h"

namespace ts::browser {
namespace {

// Other, and any value outside the enum, both end at the general sentence after the switch.
const char* causeText(LoadFailure failure) {
    switch (failure) {
    case LoadFailure::NoNetwork: return "ネットワークにつながっていません。接続を確かめてから、もう一度読み込んでください。";
    case LoadFailure::NotFound: return "このアドレスのサーバーが見つかりません。アドレスが正しいか確かめてください。";
    case LoadFailure::Refused: return "サーバーが接続を拒否しました。しばらくしてから、もう一度読み込んでください。";
    case LoadFailure::Untrusted: return "このサイトの証明書は信頼できないため、ページを開きませんでした。";
    case LoadFailure::TimedOut: return "サーバーから応答がなく、時間切れになりました。";
    case LoadFailure::Other: break;
    }
    return "ページを読み込めませんでした。";
}

// Text and attribute values alike.
std::string escaped(const std::string& text) {
    // Escaping both kinds of quote lets the result sit in text and inside a quoted attribute
    // alike. For example, a&b<c> becomes a&amp;b&lt;c&gt;.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string loadFailurePage(LoadFailure failure, const std::string& address) {
    // The address is escaped once and used twice, so a quote in it cannot close the href
    // attribute.
    const std::string href = escaped(address);
    return std::string(R"(<!doctype html><html lang="ja"><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<title>ページを開けませんでした</title>
<style>
html { height: 100%; background: #16181d; color: #d8dbe2; font: 14px/1.6 sans-serif; }
body { margin: 0; min-height: 100%; display: grid; place-items: center; }
main { max-width: 30em; padding: 24px; }
h1 { margin: 0 0 8px; font-size: 16px; }
p { margin: 0 0 12px; }
.address { color: #9aa0ac; font-size: 12px; overflow-wrap: anywhere; }
.retry { display: inline-block; padding: 4px 14px; border: 1px solid #5b8def; border-radius: 6px;
  color: #d8dbe2; text-decoration: none; }
.retry:hover { background: #232733; }
</style></head><body><main>
<h1>ページを開けませんでした</h1>
<p class="cause">)") + causeText(failure) + R"(</p>
<p class="address">)" + href + R"(</p>
<a class="retry" role="button" href=")" + href + R"(">もう一度読み込む</a>
</main></body></html>
)";
}

}  // namespace ts::browser
