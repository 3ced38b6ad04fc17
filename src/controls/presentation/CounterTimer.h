#pragma once

#include "toolkit/Control.h"
#include "toolkit/Timer.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace korvane {

class PropertyBag;

// A timer object of a page: it ticks, counts the whole seconds that have passed since it started
// and raises Timer on every tick; its host compares the count (Caption) with the target (Text)
// and stops and resets it. A positive target starts the ticking at 100 ms.
//
// The count is measured from the start of the ticking, so a target of N is reached N seconds
// after it was set; setting the count (the host's reset to "0") starts the measure again from
// that count, and a tick whose handler stopped the timer counts nothing more.
class CounterTimer : public Control {
    Q_OBJECT
  public:
    static constexpr int kTickMs = 100;
    // Milliseconds of a monotonic clock; tests give a fake one.
    using Clock = std::function<int64_t()>;

    explicit CounterTimer(QWidget* parent = nullptr);
    void setClock(Clock clock) { m_now = std::move(clock); }

    // The target, as text.
    const QString& Text() const { return m_target; }
    void setText(const QString& text);
    // The count of whole seconds, as text.
    const QString& Caption() const { return m_count; }
    void setCaption(const QString& text);
    int32_t Interval() const { return m_clock.Interval(); }
    bool setInterval(int32_t milliseconds);

    std::function<void()> onTimer;

    // The tick's handler.
    void onTick();
    const Timer& clock() const { return m_clock; }

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  private:
    void startCounting();

    Clock m_now;
    Timer m_clock;
    QString m_target = QStringLiteral("0");
    QString m_count = QStringLiteral("0");
    int64_t m_countFrom = 0;
    int64_t m_startedAt = 0;
};

} // namespace korvane
