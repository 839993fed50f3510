#pragma once

#include <QtCore/QtGlobal>

// The progress throttle both transfer wrappers share: the first report goes
// out at once with speed 0, later ones at most once a second, and the report
// of the complete transfer is not dropped unless it repeats the last count
// within that second. Used from one library thread at a time.
class TransferProgress {
public:
    static constexpr qint64 kIntervalMs = 1000;

    void reset(qint64 nowMs)
    {
        m_lastTime = nowMs;
        m_lastBytes = 0;
    }

    // Whether the callback (total, done) at nowMs is reported; speed receives
    // bytes per second since the last report.
    bool take(qint64 nowMs, qint64 total, qint64 done, qint64& speed)
    {
        speed = 0;
        if (m_lastBytes <= 0) {
            m_lastBytes = done;
            return true;
        }
        const qint64 elapsed = nowMs - m_lastTime;
        const bool final = done == total && done != m_lastBytes;
        if (elapsed < kIntervalMs && !final)
            return false;
        // An elapsed time of 0 (the final report right after another) has no speed.
        if (elapsed > 0)
            speed = static_cast<qint64>(static_cast<float>(done - m_lastBytes) /
                                        (static_cast<float>(elapsed) / 1000.0f));
        m_lastTime = nowMs;
        m_lastBytes = done;
        return done >= 0;
    }

private:
    qint64 m_lastTime = 0;
    qint64 m_lastBytes = 0;
};
