// The libcurl functions the library calls, resolved when the first request is
// made rather than linked: libcurl brings some twenty libraries of its own,
// which the client would otherwise load and relocate before its first frame,
// and every later symbol look-up of the process would walk past them.
#pragma once

#include <curl/curl.h>

#include <string>

// curl's headers may wrap these in type-checking macros; the pointers below
// are called with the arguments the functions themselves take.
#define ZR_CURL_FUNCTIONS(X)                                                                                           \
    X(global_init)                                                                                                     \
    X(easy_init)                                                                                                       \
    X(easy_cleanup)                                                                                                    \
    X(easy_reset)                                                                                                      \
    X(easy_setopt)                                                                                                     \
    X(easy_getinfo)                                                                                                    \
    X(easy_strerror)                                                                                                   \
    X(multi_init)                                                                                                      \
    X(multi_cleanup)                                                                                                   \
    X(multi_add_handle)                                                                                                \
    X(multi_remove_handle)                                                                                             \
    X(multi_perform)                                                                                                   \
    X(multi_info_read)                                                                                                 \
    X(multi_poll)                                                                                                      \
    X(multi_wakeup)                                                                                                    \
    X(slist_append)                                                                                                    \
    X(slist_free_all)

namespace sdk {
namespace netsdk_detail {

struct curl_api {
    // The process-wide functions, loaded (and curl_global_init run) by the
    // first call from any thread; null when libcurl cannot be loaded, and
    // curl_api_error() then says why. A load that failed is not tried again.
    static const curl_api* get();

#define ZR_CURL_DECLARE(name) decltype(&::curl_##name) name = nullptr;
    ZR_CURL_FUNCTIONS(ZR_CURL_DECLARE)
#undef ZR_CURL_DECLARE
};

std::string curl_api_error();

} // namespace netsdk_detail
} // namespace sdk
