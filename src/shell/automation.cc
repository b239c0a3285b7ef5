/*
 * Wires WebDriver automation into a web context: allowAutomation enables it and keeps the
 * main-view getter on the heap, each started session is given the program's name and version, and
 * every create-web-view request is answered by calling that getter.
 */
#include "shell/automation.h"

#include <cstdio>
#include <string_view>

#include "shell/app_identity.h"

namespace ts::shell {
namespace {

using MainView = std::function<WebKitWebView*()>;

WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
    // The view stays the program's; the session only drives it.
    return (*static_cast<MainView*>(data))();
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, kProductName);
    unsigned major = 0, minor = 0, micro = 0;
    // A part sscanf cannot read stays 0, so a version of "2.5" is reported as 2.5.0.
    std::sscanf(kVersion, "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), data);
}

}  // namespace

void allowAutomation(WebKitWebContext* context, std::function<WebKitWebView*()> mainView) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    // Lives as long as the context, which lives until the process ends.
    auto* held = new MainView(std::move(mainView));
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), held);
}

bool automationRequested(int argc, char** argv) {
    // Index 0 is the program name; only an exact "--automation" argument counts.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--automation") return true;
    return false;
}

}  // namespace ts::shell
