/*
 * Counts whole seconds by comparing clock readings with a stored starting point, so late ticks do
 * not make the count drift. Starting the ticking or setting the count marks that point through
 * startCounting. Each tick first calls the host's handler and then rewrites the count text. An
 * interval of 0 means stopped throughout.
 */
#include "controls/presentation/CounterTimer.h"

#include "core/Conversions.h"
#include "toolkit/PropertyBag.h"

#include <QElapsedTimer>

namespace korvane {

namespace {

int64_t monotonicMs() {
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

CounterTimer::CounterTimer(QWidget* parent) : Control(parent), m_now(monotonicMs) {
    m_clock.setInterval(0);
    m_clock.setHandler([this] { onTick(); });
    hide();
}

// Text that yields no number counts as 0 and a fraction is cut off, so "7.9" counts on from 7.
void CounterTimer::startCounting() {
    m_countFrom = int64_t(conv::toDouble(m_count).value_or(0));
    m_startedAt = m_now();
}

void CounterTimer::setText(const QString& text) {
    if (text == m_target) return;
    m_target = text;
    if (conv::toDouble(text).value_or(0) > 0 && m_clock.Interval() != kTickMs) {
        const bool wasStopped = m_clock.Interval() == 0;
        m_clock.setInterval(kTickMs);
        // A timer already running at another interval changes pace but keeps its starting point.
        if (wasStopped) startCounting();
    }
}

void CounterTimer::setCaption(const QString& text) {
    m_count = text;
    startCounting();
}

bool CounterTimer::setInterval(int32_t milliseconds) {
    const bool wasStopped = m_clock.Interval() == 0;
    if (!m_clock.setInterval(milliseconds)) return false;
    if (wasStopped && milliseconds > 0) startCounting();
    return true;
}

void CounterTimer::onTick() {
    if (onTimer) onTimer();
    // The host stops the timer from its handler when the target is reached: that tick counts
    // nothing more, so the count stays where the host put it.
    if (m_clock.Interval() == 0) return;
    const int64_t elapsed = m_now() - m_startedAt;
    // Counting from 5 with 2900 ms elapsed gives 7; a clock that reads earlier than the start adds
    // nothing.
    const QString count = QString::number(m_countFrom + (elapsed > 0 ? elapsed / 1000 : 0));
    if (count != m_count) m_count = count;
}

// Interval must come last: a positive Text starts the ticking by itself, and the stored interval,
// even 0, has to override that.
void CounterTimer::readProperties(const PropertyBag& bag) {
    setText(bag.ReadProperty("Text", QStringLiteral("0")).toString());
    setCaption(bag.ReadProperty("Caption", QStringLiteral("0")).toString());
    setInterval(bag.ReadProperty("Interval", 0).toInt());
}

void CounterTimer::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("Text", m_target, QStringLiteral("0"));
    bag.WriteProperty("Caption", m_count, QStringLiteral("0"));
    bag.WriteProperty("Interval", m_clock.Interval(), 0);
}

const PropertyTable& CounterTimer::propertyTable() const {
    static const PropertyTable table = [] {
        using C = CounterTimer;
        PropertyTable t(&Control::commonTable());
        t.add<C>("Text", &C::Text, &C::setText)
            .add<C>("Caption", &C::Caption, &C::setCaption)
            .add<C>("Interval", &C::Interval, &C::setInterval);
        return t;
    }();
    return table;
}

} // namespace korvane
