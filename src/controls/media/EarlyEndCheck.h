#pragma once

#include <QtGlobal>

namespace korvane {

// Tells the media's own end from an end the playback pipeline reports before it played a thing.
// Loading new media, the pipeline seeks to the start with a stop at the length it can read at
// that moment; on a busy machine that may be before the media's header is read, and the
// pipeline then reports the end at once, at position 0, though the media's length is known by
// then. Such an end starts the media again, once per load, so that media which truly holds
// nothing still ends.
class EarlyEndCheck {
  public:
    // New media: its first early end is taken for the pipeline's.
    void loaded() { m_retried = false; }
    // Whether an end reported at `position` of media `duration` long (both in milliseconds, 0
    // where unknown) is the media's own; false asks for the media to be played again.
    bool isMediaEnd(qint64 position, qint64 duration) {
        if (m_retried || position > 0 || duration <= 0) return true;
        m_retried = true;
        return false;
    }

  private:
    bool m_retried = false;
};

} // namespace korvane
