/*
 * Draws libmpv's frames on Qt Quick's render thread and takes the shared core down in order.
 * createContext, tried from synchronize and createFramebufferObject, makes the render context once
 * the core has a handle and reports the outcome through renderReady and emitRenderReady; render
 * then draws with it. The renderer frees that context before it lets go of its share of the core,
 * whose end stops libmpv first and the stream after it. Signals to the player go out under
 * playerLock until detach clears the pointer.
 */
#include "zrmediarenderer.h"

#include "media/mpvlibrary.h"
#include "media/zrmediaplayer.h"
#include "media/zrmediastream.h"
#include "utils/logcategories.h"

#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFramebufferObject>
#include <QtQuick/QQuickWindow>

namespace {

// libmpv looks up its OpenGL functions through this, which works only while a context is current
// on the calling thread.
void* glAddress(void* ctx, const char* name)
{
    Q_UNUSED(ctx)
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// The raw core pointer stays valid because ~ZrMediaRenderer unsets this callback before it
// releases the core.
void updateCallback(void* ctx)
{
    static_cast<ZrMpvCore*>(ctx)->emitUpdate();
}

} // namespace

ZrMpvCore::~ZrMpvCore()
{
    // A core has a handle only once the library is loaded.
    if (mpv) {
        const MpvLibrary* lib = MpvLibrary::loaded();
        lib->set_wakeup_callback(mpv, nullptr, nullptr);
        // Ends libmpv's threads: no stream callback comes after this.
        lib->terminate_destroy(mpv);
        mpv = nullptr;
    }
    stream.reset();
}

// The lock is held while the signal goes out, so detach waits for a running emission and the
// player cannot vanish in the middle of one. A slot run directly from it must not call detach: the
// mutex is not recursive.
void ZrMpvCore::emitEvents()
{
    QMutexLocker locker(&playerLock);
    if (player)
        emit player->onEvents();
}

void ZrMpvCore::emitUpdate()
{
    QMutexLocker locker(&playerLock);
    if (player)
        emit player->onUpdate();
}

void ZrMpvCore::emitRenderReady()
{
    QMutexLocker locker(&playerLock);
    if (player)
        emit player->onRenderReady();
}

void ZrMpvCore::detach()
{
    QMutexLocker locker(&playerLock);
    player = nullptr;
}

ZrMediaRenderer::ZrMediaRenderer(std::shared_ptr<ZrMpvCore> core)
    : m_core(std::move(core))
{
}

ZrMediaRenderer::~ZrMediaRenderer()
{
    // The render thread, with the scene graph's context current: the render
    // context goes here, before the core can.
    if (m_core && m_core->gl) {
        // Files loaded from now on wait for the next renderer's context.
        m_core->renderReady.store(false);
        const MpvLibrary* lib = MpvLibrary::loaded();
        lib->render_context_set_update_callback(m_core->gl, nullptr, nullptr);
        lib->render_context_free(m_core->gl);
        m_core->gl = nullptr;
        qCDebug(lcMedia) << "ZrMediaRenderer - render context freed";
    }
}

void ZrMediaRenderer::synchronize(QQuickFramebufferObject* item)
{
    m_window = item ? item->window() : nullptr;
    // The item makes its core at its first use, which may come after the
    // framebuffer: the render context follows at the next synchronisation.
    createContext();
}

void ZrMediaRenderer::createContext()
{
    // Makes repeated calls harmless: one context per core at a time, and no new attempt after a
    // failure.
    if (!m_core || !m_core->mpv || m_core->gl || m_core->glFailed)
        return;
    const MpvLibrary* lib = MpvLibrary::loaded();
    mpv_opengl_init_params glInit { glAddress, nullptr };
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    // libmpv reads the list up to the INVALID entry.
    mpv_render_param params[] {
        { MPV_RENDER_PARAM_API_TYPE, apiType },
        { MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    if (lib->render_context_create(&m_core->gl, m_core->mpv, params) < 0) {
        // A null gl makes render and the destructor skip the context.
        m_core->gl = nullptr;
        m_core->glFailed.store(true);
        qCWarning(lcMedia) << "ZrMediaRenderer::createContext - failed to initialize mpv GL context";
        // This lock ends with the branch; held any longer, it would deadlock with emitRenderReady
        // below, which takes the same mutex.
        QMutexLocker locker(&m_core->playerLock);
        if (m_core->player)
            m_core->player->setMediaStatus(ZrMediaPlayer::InvalidMedia);
    } else {
        lib->render_context_set_update_callback(m_core->gl, updateCallback, m_core.get());
        qCDebug(lcMedia) << "ZrMediaRenderer - render context made";
    }
    // Stored before the signal, so that a slot asking renderReady already sees true. Failure sets
    // it too: the sound can still play.
    m_core->renderReady.store(true);
    m_core->emitRenderReady();
}

QOpenGLFramebufferObject* ZrMediaRenderer::createFramebufferObject(const QSize& size)
{
    createContext();
    return QQuickFramebufferObject::Renderer::createFramebufferObject(size);
}

void ZrMediaRenderer::render()
{
    // libmpv and the scene graph share one OpenGL context, so the state is reset before libmpv
    // draws and again before Qt Quick goes on.
    if (m_window)
        m_window->resetOpenGLState();
    QOpenGLFramebufferObject* fbo = framebufferObject();
    if (!fbo || !fbo->isValid()) {
        qCDebug(lcMedia) << "ZrMediaRenderer::render - no valid framebuffer";
        return;
    }
    if (m_core && m_core->gl) {
        // The last 0 leaves the framebuffer's internal format unknown to libmpv.
        mpv_opengl_fbo target { int(fbo->handle()), fbo->width(), fbo->height(), 0 };
        int flipY = 0;
        mpv_render_param params[] {
            { MPV_RENDER_PARAM_OPENGL_FBO, &target },
            { MPV_RENDER_PARAM_FLIP_Y, &flipY },
            { MPV_RENDER_PARAM_SKIP_RENDERING, &m_skipRendering },
            { MPV_RENDER_PARAM_INVALID, nullptr },
        };
        MpvLibrary::loaded()->render_context_render(m_core->gl, params);
    }
    if (m_window)
        m_window->resetOpenGLState();
}
