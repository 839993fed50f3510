#pragma once

#include <QtCore/QMutex>
#include <QtQuick/QQuickFramebufferObject>

#include <atomic>
#include <memory>

struct mpv_handle;
struct mpv_render_context;
class QQuickWindow;
class ZrMediaPlayer;
class ZrMediaStream;

// The libmpv core of one player, shared by the item and its renderer: the
// renderer lives on Qt Quick's render thread and may outlast the item, and the
// render context must go (on that thread) before the core. The core ends with
// its last holder; the stream, which libmpv calls into until then, ends after it.
class ZrMpvCore {
public:
    ZrMpvCore() = default;
    ~ZrMpvCore();
    ZrMpvCore(const ZrMpvCore&) = delete;
    ZrMpvCore& operator=(const ZrMpvCore&) = delete;

    // Callbacks from libmpv's threads reach the player only while it lives.
    void emitEvents();
    void emitUpdate();
    // The render context was made or could not be: a play waiting for it goes on.
    void emitRenderReady();
    void detach();

    mpv_handle* mpv = nullptr;
    mpv_render_context* gl = nullptr;   // render thread only
    std::atomic<bool> glFailed{false};
    // libmpv can open its video output: the render context exists, or never
    // will (then the sound plays alone). Set and cleared on the render thread,
    // read on the item's.
    std::atomic<bool> renderReady{false};
    std::unique_ptr<ZrMediaStream> stream;

    QMutex playerLock;
    ZrMediaPlayer* player = nullptr;
};

// Draws the player's current libmpv frame into the item's framebuffer object.
// Render thread only; never throws.
class ZrMediaRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit ZrMediaRenderer(std::shared_ptr<ZrMpvCore> core);
    ~ZrMediaRenderer() override;

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override;
    void synchronize(QQuickFramebufferObject* item) override;
    void render() override;

private:
    // The render context of the core, once it has one; the scene graph's
    // context is current.
    void createContext();

    std::shared_ptr<ZrMpvCore> m_core;
    QQuickWindow* m_window = nullptr;
    int m_skipRendering = 0;
};
