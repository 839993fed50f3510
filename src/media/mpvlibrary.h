#pragma once

#include <mpv/client.h>
#include <mpv/render_gl.h>
#include <mpv/stream_cb.h>

#include <QtCore/QString>

// The libmpv functions the player calls, resolved when a player is first made
// rather than linked: libmpv brings some two hundred libraries of its own,
// which would otherwise all be loaded (and relocated) before the first frame.
#define ZR_MPV_FUNCTIONS(X)                                                                                            \
    X(client_api_version)                                                                                              \
    X(create)                                                                                                          \
    X(create_client)                                                                                                   \
    X(initialize)                                                                                                      \
    X(destroy)                                                                                                         \
    X(terminate_destroy)                                                                                               \
    X(set_option)                                                                                                      \
    X(set_property)                                                                                                    \
    X(get_property)                                                                                                    \
    X(command_node)                                                                                                    \
    X(free_node_contents)                                                                                              \
    X(observe_property)                                                                                                \
    X(set_wakeup_callback)                                                                                             \
    X(wakeup)                                                                                                          \
    X(wait_event)                                                                                                      \
    X(event_name)                                                                                                      \
    X(stream_cb_add_ro)                                                                                                \
    X(render_context_create)                                                                                           \
    X(render_context_free)                                                                                             \
    X(render_context_render)                                                                                           \
    X(render_context_set_update_callback)

class MpvLibrary {
public:
    // The process-wide library, loaded by the first call that finds it (any
    // thread); null while it cannot be loaded, error() then says why. A load
    // that failed is tried again by the next call; a loaded one stays.
    static const MpvLibrary* load();
    // The library when already loaded, else null; never loads.
    static const MpvLibrary* loaded();
    static QString error();
    // The file load() opens instead of libmpv's own (tests); an empty name
    // restores the default. No effect once the library is loaded.
    static void setFileName(const QString& fileName);

#define ZR_MPV_DECLARE(name) decltype(&::mpv_##name) name = nullptr;
    ZR_MPV_FUNCTIONS(ZR_MPV_DECLARE)
#undef ZR_MPV_DECLARE
};
