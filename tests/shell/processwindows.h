#pragma once

// The top-level windows another process shows on the test's X display
// ($DISPLAY, under Xvfb, where no window manager runs): found by the process
// id the window carries (_NET_WM_PID), read by their titles and pictures, and
// closed as a user closes one with its close button (WM_DELETE_WINDOW).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QImage>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

class ProcessWindows {
public:
    ProcessWindows()
    {
        m_connection = xcb_connect(nullptr, &m_screen);
        if (m_connection && xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
    }
    ~ProcessWindows()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    ProcessWindows(const ProcessWindows&) = delete;
    ProcessWindows& operator=(const ProcessWindows&) = delete;

    bool isReady() const { return m_connection != nullptr; }

    // The titles of the windows of that process that show now.
    QStringList shownTitles(qint64 pid)
    {
        QStringList titles;
        for (xcb_window_t window : shownOf(pid))
            titles << QString::fromUtf8(property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING")));
        return titles;
    }

    // What the first shown window of that process shows now, at its size
    // (null: none shows).
    QImage shownImage(qint64 pid)
    {
        const QVector<xcb_window_t> windows = shownOf(pid);
        if (windows.isEmpty())
            return QImage();
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, windows.first()), nullptr);
        if (!geometry)
            return QImage();
        const int width = geometry->width;
        const int height = geometry->height;
        std::free(geometry);
        xcb_get_image_reply_t* pixels = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, windows.first(), 0, 0, uint16_t(width),
                          uint16_t(height), ~0u),
            nullptr);
        QImage image;
        // A display of depth 24 keeps each pixel in 32 bits, as QImage's RGB32.
        if (pixels && pixels->depth == 24 && xcb_get_image_data_length(pixels) == width * height * 4)
            image = QImage(xcb_get_image_data(pixels), width, height, width * 4, QImage::Format_RGB32).copy();
        std::free(pixels);
        return image;
    }

    // Asks every shown window of that process to close, as its close button
    // does; false when it shows none.
    bool closeAll(qint64 pid)
    {
        const QVector<xcb_window_t> windows = shownOf(pid);
        for (xcb_window_t window : windows) {
            xcb_client_message_event_t event;
            std::memset(&event, 0, sizeof(event));
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = atom("WM_PROTOCOLS");
            event.data.data32[0] = atom("WM_DELETE_WINDOW");
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        xcb_flush(m_connection);
        return !windows.isEmpty();
    }

private:
    QVector<xcb_window_t> shownOf(qint64 pid)
    {
        QVector<xcb_window_t> out;
        if (!m_connection)
            return out;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screen && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem)
            return out;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, screens.data->root), nullptr);
        if (!tree)
            return out;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const QByteArray owner = property(children[i], atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
            quint32 value = 0;
            if (owner.size() != int(sizeof(value)))
                continue;
            std::memcpy(&value, owner.constData(), sizeof(value));
            if (qint64(value) == pid && isViewable(children[i]))
                out << children[i];
        }
        std::free(tree);
        return out;
    }
    bool isViewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return viewable;
    }
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        // A title is short; a longer value is cut here.
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 1024), nullptr);
        QByteArray value;
        if (reply) {
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
            std::free(reply);
        }
        return value;
    }
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection = nullptr;
    int m_screen = 0;
};
