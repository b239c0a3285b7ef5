// The public addresses the program opens, fixed when it is built (CMake
// cache settings TESSARINDO_CLAUDE_URL, TESSARINDO_CHATGPT_URL and
// TESSARINDO_SEARCH_URL).
#pragma once

namespace ts::browser {

// The Claude web app's new-chat page: the pane's start page and the Claude
// AI window's page.
const char* claudeStartPage();
// The ChatGPT web app's start page.
const char* chatGptStartPage();
// The web search page; the query goes into its key "q".
const char* searchPage();

}  // namespace ts::browser
