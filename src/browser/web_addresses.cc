/*
 * Each function returns its build-time address macro as a C string, unchanged.
 */
#include "browser/web_addresses.h"

namespace ts::browser {

const char* claudeStartPage() { return TESSARINDO_CLAUDE_URL; }
const char* chatGptStartPage() { return TESSARINDO_CHATGPT_URL; }
const char* searchPage() { return TESSARINDO_SEARCH_URL; }

}  // namespace ts::browser
