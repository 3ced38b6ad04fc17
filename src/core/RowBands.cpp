#include "core/RowBands.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace korvane {

namespace {

// Below this many pixels a band is not worth a hand-over to another thread.
constexpr int64_t kPixelsPerBand = 32768;

} // namespace

void forEachRowBand(int32_t rows, int64_t pixelsPerRow,
                    const std::function<void(int32_t firstRow, int32_t endRow)>& work) {
    if (rows < 1) return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int64_t pixels = int64_t(rows) * std::max<int64_t>(pixelsPerRow, 1);
    const int64_t bandCount = std::min<int64_t>(rows, pixels / kPixelsPerBand);
    const int helpers = std::min<int64_t>(pool->maxThreadCount(), bandCount) - 1;
    // A job already running on the pool does its rows itself: waiting for other pool threads
    // from inside one could wait for ever.
    if (helpers < 1 || pool->contains(QThread::currentThread())) {
        work(0, rows);
        return;
    }
    // Bands are handed out one at a time, so a thread the machine holds back does fewer of them.
    // Bands start at multiples of 8 rows, so that work taking rows in groups keeps its groups.
    const int32_t rowsPerBand = int32_t((rows + bandCount - 1) / bandCount + 7) / 8 * 8;
    std::atomic<int32_t> nextBand{0};
    auto runBands = [&] {
        for (;;) {
            const int64_t first = int64_t(nextBand.fetch_add(1)) * rowsPerBand;
            if (first >= rows) return;
            work(int32_t(first), int32_t(std::min<int64_t>(first + rowsPerBand, rows)));
        }
    };
    QSemaphore finished;
    for (int i = 0; i < helpers; ++i) {
        const std::function<void()> helper = [&] {
            runBands();
            finished.release();
        };
        if (!pool->tryStart(helper)) helper();
    }
    runBands();
    finished.acquire(helpers);
}

} // namespace korvane
