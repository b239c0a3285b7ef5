#include "ai/curl_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace ts::ai {
namespace {

// The library's soname (libcurl4 on Debian), stable since libcurl 7.16.
constexpr const char* kSoname = "libcurl.so.4";

template <typename Function>
void bind(void* handle, Function& slot, const char* name) {
    void* found = dlsym(handle, name);
    if (!found) throw std::runtime_error(std::string("cannot load the HTTP client: ") + kSoname + " has no " + name);
    slot = reinterpret_cast<Function>(found);
}

CurlLibrary load() {
    // Never closed: handles and callbacks of the library may be in use until the program ends.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(std::string("cannot load the HTTP client: ") + dlerror());
    CurlLibrary lib{};
    bind(handle, lib.global_init, "curl_global_init");
    bind(handle, lib.easy_init, "curl_easy_init");
    bind(handle, lib.easy_setopt, "curl_easy_setopt");
    bind(handle, lib.easy_getinfo, "curl_easy_getinfo");
    bind(handle, lib.easy_strerror, "curl_easy_strerror");
    bind(handle, lib.easy_cleanup, "curl_easy_cleanup");
    bind(handle, lib.multi_init, "curl_multi_init");
    bind(handle, lib.multi_add_handle, "curl_multi_add_handle");
    bind(handle, lib.multi_remove_handle, "curl_multi_remove_handle");
    bind(handle, lib.multi_perform, "curl_multi_perform");
    bind(handle, lib.multi_poll, "curl_multi_poll");
    bind(handle, lib.multi_info_read, "curl_multi_info_read");
    bind(handle, lib.multi_strerror, "curl_multi_strerror");
    bind(handle, lib.multi_cleanup, "curl_multi_cleanup");
    bind(handle, lib.slist_append, "curl_slist_append");
    bind(handle, lib.slist_free_all, "curl_slist_free_all");
    bind(handle, lib.url, "curl_url");
    bind(handle, lib.url_set, "curl_url_set");
    bind(handle, lib.url_get, "curl_url_get");
    bind(handle, lib.url_strerror, "curl_url_strerror");
    bind(handle, lib.url_cleanup, "curl_url_cleanup");
    bind(handle, lib.free, "curl_free");
    if (CURLcode rc = lib.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK)
        throw std::runtime_error(std::string("cannot start the HTTP client: ") + lib.easy_strerror(rc));
    return lib;
}

}  // namespace

const CurlLibrary& curlLibrary() {
    // A static whose initialiser throws is initialised again on the next call.
    static const CurlLibrary lib = load();
    return lib;
}

}  // namespace ts::ai
