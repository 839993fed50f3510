#include "curl_api.h"

#include <dlfcn.h>

#include <mutex>

namespace sdk {
namespace netsdk_detail {

namespace {

// The soname of the libcurl the library is built against (libcurl4 with OpenSSL).
const char kLibcurl[] = "libcurl.so.4";

std::string g_error;

const curl_api* load()
{
    // Local: curl's symbols and its dependencies' stay out of the process's
    // global scope. Kept open for the life of the process.
    void* handle = ::dlopen(kLibcurl, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        g_error = std::string("cannot load ") + kLibcurl + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    static curl_api api;
    std::string missing;
#define ZR_CURL_RESOLVE(name)                                                                                          \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(handle, "curl_" #name));                                 \
    if (!api.name)                                                                                                     \
        missing += missing.empty() ? "curl_" #name : ", curl_" #name;
    ZR_CURL_FUNCTIONS(ZR_CURL_RESOLVE)
#undef ZR_CURL_RESOLVE
    if (!missing.empty()) {
        g_error = std::string(kLibcurl) + " lacks " + missing;
        return nullptr;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        g_error = "libcurl could not be set up";
        return nullptr;
    }
    return &api;
}

std::once_flag g_once;
const curl_api* g_api = nullptr;

} // namespace

const curl_api* curl_api::get()
{
    std::call_once(g_once, [] { g_api = load(); });
    return g_api;
}

std::string curl_api_error()
{
    curl_api::get();
    return g_error;
}

} // namespace netsdk_detail
} // namespace sdk
