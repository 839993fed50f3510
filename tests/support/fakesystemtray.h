#pragma once

// A system tray on the test's X display (Xvfb has none): a window of ours owns
// the tray selection of the screen, which is how X clients find a tray. It
// takes no icon in; it only makes the tray count as available. Gone with the
// object. Needs the display the test runs on ($DISPLAY).

#include <QtCore/QByteArray>

#include <xcb/xcb.h>

class FakeSystemTray {
public:
    FakeSystemTray()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (!m_connection || xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem)
            return;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual, 0, nullptr);
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        if (!atom)
            return;
        m_selection = atom->atom;
        free(atom);
        xcb_set_selection_owner(m_connection, m_window, m_selection, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        m_owned = owner && owner->owner == m_window;
        free(owner);
    }
    ~FakeSystemTray()
    {
        if (!m_connection)
            return;
        if (m_window)
            xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }
    FakeSystemTray(const FakeSystemTray&) = delete;
    FakeSystemTray& operator=(const FakeSystemTray&) = delete;

    bool isReady() const { return m_owned; }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_selection = 0;
    bool m_owned = false;
};
