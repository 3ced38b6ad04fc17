#include "controls/pictures/AnimatedGif.h"

#include "toolkit/DirectPaint.h"
#include "toolkit/OleColor.h"
#include "toolkit/Twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace korvane {

namespace {

constexpr int kFirstTickMs = 10;

} // namespace

AnimatedGif::AnimatedGif(QWidget* parent)
    : Control(parent), m_timer([this] { onAnimationTimer(); }) {
    // The paint fills the whole control with the back colour: what lies under it needs no paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kFirstTickMs);
}

void AnimatedGif::start() {
    m_running = true;
    m_timer.start();
}

void AnimatedGif::stop() {
    m_running = false;
    m_timer.stop();
}

void AnimatedGif::LoadFile(const QString& fileName, bool doNotStart) {
    const QString name = fileName.trimmed();
    load(doNotStart, [&](const std::shared_ptr<GifMemoryBudget>& budget) {
        return !name.isEmpty() && m_animation.decodeFile(name, kMaxFileBytes, budget);
    });
}

void AnimatedGif::LoadBytes(const QByteArray& bytes, const FileSpan& source, bool doNotStart) {
    load(doNotStart, [&](const std::shared_ptr<GifMemoryBudget>& budget) {
        return bytes.size() <= kMaxFileBytes && m_animation.decode(bytes, source, budget);
    });
}

void AnimatedGif::load(bool doNotStart,
                       const std::function<bool(const std::shared_ptr<GifMemoryBudget>&)>& decode) {
    clearFlags();
    stop();
    m_current = 0;
    // The animation shown before gives back what it held before the new one takes its share.
    m_animation = GifAnimation();
    update();
    if (!decode(GifMemoryBudget::ofWindow(*this))) {
        m_animation = GifAnimation();
        return;
    }
    const QSize screen = m_animation.screenSize();
    Move(Left(), Top(), float(Twips::fromPixels(screen.width())),
         float(Twips::fromPixels(screen.height())));
    if (frameCount() > 1 && !doNotStart) {
        m_timer.setInterval(kFirstTickMs);
        start();
    } else {
        onAnimationTimer();
    }
}

void AnimatedGif::onAnimationTimer() {
    m_timer.stop();
    const int32_t count = int32_t(frameCount());
    if (count == 0) return;
    // The animation plays round and round, whatever number of repetitions the file asks for:
    // stored pages were made with animations that never stop by themselves.
    const int32_t before = m_current;
    if (++m_current > count) m_current = 1;
    m_animation.showFrame(size_t(m_current - 1));
    // After the frame before it, only what the frame changes is drawn again; after any other
    // (the first tick, a jump back to frame 1), the whole control. The frame is drawn at once
    // where nothing covers the control, else by a paint event.
    const QRect changed = before >= 1 && m_current == before % count + 1
                              ? m_animation.frames()[size_t(m_current - 1)].changed
                              : rect();
    if (!changed.isEmpty() &&
        !DirectPaint::show(*this, changed,
                           [this, changed](QPainter& painter) { paintArea(painter, changed); }))
        update(changed);
    m_timer.setInterval(m_finishFast ? 1 : m_animation.frames()[size_t(m_current - 1)].delayMs);
    if (m_stopAtFirst && m_current == 1) {
        stop();
        clearFlags();
    }
    if (count == 1) {
        m_timer.setInterval(1);
        stop();
    }
    // A tick runs the timer on only while it is switched on.
    if (m_running) m_timer.start();
}

void AnimatedGif::StopAnimate(bool stopAtFirstFrame, bool stopAtOnce) {
    clearFlags();
    if (!m_running) return;
    if (!stopAtFirstFrame) {
        stop();
    } else if (!stopAtOnce) {
        m_stopAtFirst = true;
    } else {
        stop();
        m_current = 0;
        onAnimationTimer();
    }
}

void AnimatedGif::RestartAnimate() {
    if (frameCount() == 0) return;
    clearFlags();
    start();
}

void AnimatedGif::NextFrame() {
    if (frameCount() == 0) return;
    clearFlags();
    onAnimationTimer();
}

void AnimatedGif::FinishCycleFast() {
    if (!m_running) return;
    m_stopAtFirst = m_finishFast = true;
}

void AnimatedGif::setBackColor(int32_t oleColour) {
    m_backColor = oleColour;
    update();
}

void AnimatedGif::setVisible(bool visible) {
    Control::setVisible(visible);
    // An unloaded control gives its frames back at once, not when it is destroyed later: the
    // page built next in the same turn shares the window's budget with it.
    if (!visible && isUnloading() && frameCount() > 0) {
        stop();
        clearFlags();
        m_current = 0;
        m_animation = GifAnimation();
    }
}

void AnimatedGif::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintArea(painter, event->rect());
}

void AnimatedGif::paintArea(QPainter& painter, const QRect& area) const {
    const QColor back = OleColor::toQColor(m_backColor);
    if (m_current < 1 || m_current > int32_t(frameCount())) {
        painter.fillRect(area, back);
        return;
    }
    m_animation.paint(painter, area, back);
}

const PropertyTable& AnimatedGif::propertyTable() const {
    static const PropertyTable table = [] {
        using G = AnimatedGif;
        PropertyTable t(&Control::commonTable());
        t.add<G>("BackColor", &G::BackColor, &G::setBackColor)
            .addReadOnly<G>("TimerStatus", &G::TimerStatus)
            .addReadOnly<G>("GifTotalFrames", &G::GifTotalFrames);
        t.addMethod<G>("LoadFile",
                       [](G& g, const QVariantList& a) -> std::optional<QVariant> {
                           if (a.isEmpty()) return std::nullopt;
                           g.LoadFile(a[0].toString(),
                                      a.size() > 1 && vconv::toBoolean(a[1]).value_or(false));
                           return QVariant();
                       })
            .addMethod<G>("StopAnimate",
                          [](G& g, const QVariantList& a) -> std::optional<QVariant> {
                              g.StopAnimate(vconv::toBoolean(a.value(0)).value_or(false),
                                            vconv::toBoolean(a.value(1)).value_or(false));
                              return QVariant();
                          })
            .addMethod<G>("RestartAnimate",
                          [](G& g, const QVariantList&) -> std::optional<QVariant> {
                              g.RestartAnimate();
                              return QVariant();
                          })
            .addMethod<G>("NextFrame",
                          [](G& g, const QVariantList&) -> std::optional<QVariant> {
                              g.NextFrame();
                              return QVariant();
                          })
            .addMethod<G>("FinishCycleFast",
                          [](G& g, const QVariantList&) -> std::optional<QVariant> {
                              g.FinishCycleFast();
                              return QVariant();
                          })
            .addMethod<G>("Picture", [](G& g, const QVariantList&) -> std::optional<QVariant> {
                return QVariant(int(g.Picture()));
            });
        return t;
    }();
    return table;
}

} // namespace korvane
