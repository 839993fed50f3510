#pragma once

// A window manager's part that matters to a window's size, on the test's X
// display ($DISPLAY, under Xvfb, where none runs): it takes the map and
// configure requests of every top-level window, maps each as asked, and
// grants a size only within the window's size hints (WM_NORMAL_HINTS) as they
// stand when the request comes, as desktop window managers do. A window
// that asks for its size before its hints allow it keeps the size it had.
// Events are read on the GUI thread, as the connection's socket says they
// are there.

#include <QtCore/QSize>
#include <QtCore/QSocketNotifier>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

class HintedWm {
public:
    HintedWm()
    {
        int screen = 0;
        m_connection = xcb_connect(nullptr, &screen);
        if (!m_connection || xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screen && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem)
            return;
        // Only one client may redirect the root's children: fails where a
        // window manager runs already.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            m_connection,
            xcb_change_window_attributes_checked(m_connection, screens.data->root, XCB_CW_EVENT_MASK, &mask));
        if (error) {
            std::free(error);
            return;
        }
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { handleEvents(); });
        m_ready = true;
    }
    ~HintedWm()
    {
        m_notifier.reset();
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    HintedWm(const HintedWm&) = delete;
    HintedWm& operator=(const HintedWm&) = delete;

    bool isReady() const { return m_ready; }

    // Every request that reached the display before this call is handled.
    void sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        handleEvents();
    }
    // The size the display gives the window now.
    QSize sizeOf(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const QSize size = geometry ? QSize(geometry->width, geometry->height) : QSize();
        std::free(geometry);
        return size;
    }

private:
    // WM_SIZE_HINTS as CARD32s: flags, then x, y, width, height (unused),
    // then the least and the most size.
    enum { kFlags = 0, kMinWidth = 5, kMinHeight = 6, kMaxWidth = 7, kMaxHeight = 8, kHintWords = 18 };
    enum : uint32_t { kHasMin = 1u << 4, kHasMax = 1u << 5 };

    void handleEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_REQUEST)
                xcb_map_window(m_connection, reinterpret_cast<xcb_map_request_event_t*>(event)->window);
            else if (type == XCB_CONFIGURE_REQUEST)
                configure(*reinterpret_cast<xcb_configure_request_event_t*>(event));
            std::free(event);
        }
        xcb_flush(m_connection);
    }

    void configure(const xcb_configure_request_event_t& asked)
    {
        uint32_t hints[kHintWords] = {};
        const bool hinted = sizeHints(asked.window, hints);
        uint16_t mask = 0;
        uint32_t values[4];
        int n = 0;
        // The position as asked; the size within the hints.
        if (asked.value_mask & XCB_CONFIG_WINDOW_X) {
            mask |= XCB_CONFIG_WINDOW_X;
            values[n++] = uint32_t(int32_t(asked.x));
        }
        if (asked.value_mask & XCB_CONFIG_WINDOW_Y) {
            mask |= XCB_CONFIG_WINDOW_Y;
            values[n++] = uint32_t(int32_t(asked.y));
        }
        if (asked.value_mask & XCB_CONFIG_WINDOW_WIDTH) {
            mask |= XCB_CONFIG_WINDOW_WIDTH;
            values[n++] = bounded(asked.width, hinted, hints, kMinWidth, kMaxWidth);
        }
        if (asked.value_mask & XCB_CONFIG_WINDOW_HEIGHT) {
            mask |= XCB_CONFIG_WINDOW_HEIGHT;
            values[n++] = bounded(asked.height, hinted, hints, kMinHeight, kMaxHeight);
        }
        if (mask)
            xcb_configure_window(m_connection, asked.window, mask, values);
        tellGeometry(asked.window);
    }

    // The window is told what it was given, changed or not, as a window
    // manager must tell it (a request refused changes nothing that the
    // display would report).
    void tellGeometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return;
        xcb_configure_notify_event_t told;
        std::memset(&told, 0, sizeof(told));
        told.response_type = XCB_CONFIGURE_NOTIFY;
        told.event = window;
        told.window = window;
        told.x = geometry->x;
        told.y = geometry->y;
        told.width = geometry->width;
        told.height = geometry->height;
        told.border_width = geometry->border_width;
        std::free(geometry);
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
    }

    static uint32_t bounded(uint32_t asked, bool hinted, const uint32_t* hints, int least, int most)
    {
        uint32_t size = asked;
        if (hinted && (hints[kFlags] & kHasMax) && hints[most] > 0)
            size = std::min(size, hints[most]);
        if (hinted && (hints[kFlags] & kHasMin))
            size = std::max(size, hints[least]);
        return std::max<uint32_t>(size, 1);
    }

    bool sizeHints(xcb_window_t window, uint32_t* hints)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kHintWords),
            nullptr);
        bool found = false;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= int(sizeof(uint32_t)) * 9) {
            const int bytes = std::min<int>(xcb_get_property_value_length(reply), int(sizeof(uint32_t)) * kHintWords);
            std::memcpy(hints, xcb_get_property_value(reply), size_t(bytes));
            found = true;
        }
        std::free(reply);
        return found;
    }

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_ready = false;
};
