#include "controls/pictures/GifMemoryBudget.h"

#include <QObject>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace korvane {

namespace {

// Keeps a window's budget alive as long as the window: a child object found by its name.
class BudgetHolder : public QObject {
  public:
    explicit BudgetHolder(QObject* window) : QObject(window) { setObjectName(kName); }
    static constexpr const char* kName = "korvane-gif-memory-budget";
    std::shared_ptr<GifMemoryBudget> budget = std::make_shared<GifMemoryBudget>();
};

} // namespace

std::shared_ptr<GifMemoryBudget> GifMemoryBudget::ofWindow(QWidget& widget) {
    QWidget* window = widget.window();
    for (QObject* child : window->children())
        if (child->objectName() == QLatin1String(BudgetHolder::kName))
            if (auto* holder = dynamic_cast<BudgetHolder*>(child)) return holder->budget;
    return (new BudgetHolder(window))->budget;
}

void GifMemoryBudget::enlist(Yielder& yielder) {
    if (std::find(m_yielders.begin(), m_yielders.end(), &yielder) == m_yielders.end())
        m_yielders.push_back(&yielder);
}

void GifMemoryBudget::leave(Yielder& yielder) {
    m_yielders.erase(std::remove(m_yielders.begin(), m_yielders.end(), &yielder), m_yielders.end());
}

bool GifMemoryBudget::makeRoom(int64_t bytes, const Yielder* asking) {
    // Frames are given up in steps of at least this much, so that the many small needs of an
    // animation's load (a record a frame) ask seldom.
    constexpr int64_t kLeastStep = int64_t(256) * 1024;
    while (available() < bytes) {
        Yielder* most = nullptr;
        int64_t mostBytes = 0;
        for (Yielder* yielder : m_yielders) {
            const int64_t could = yielder != asking ? yielder->yieldable() : 0;
            if (could > mostBytes) {
                most = yielder;
                mostBytes = could;
            }
        }
        // A yielder asked gives up at least one frame, so what it could give shrinks and the
        // loop ends; the first frame it gives up may take back all it freed for its draw buffer.
        if (most == nullptr) return false;
        most->giveWay(std::max(bytes - available(), kLeastStep));
    }
    return true;
}

GifMemoryBudget::Charge::Charge(Charge&& other) noexcept
    : m_budget(std::move(other.m_budget)), m_taken(std::exchange(other.m_taken, {})) {}

GifMemoryBudget::Charge& GifMemoryBudget::Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        release();
        m_budget = std::move(other.m_budget);
        m_taken = std::exchange(other.m_taken, {});
    }
    return *this;
}

bool GifMemoryBudget::Charge::fits(int64_t amount, Kind kind) const {
    return m_budget != nullptr && amount >= 0 && amount <= m_budget->available(kind);
}

int64_t GifMemoryBudget::Charge::available(Kind kind) const {
    return m_budget != nullptr ? std::max<int64_t>(0, m_budget->available(kind)) : 0;
}

bool GifMemoryBudget::Charge::take(int64_t amount, Kind kind) {
    if (!fits(amount, kind)) return false;
    m_budget->m_held[kind] += amount;
    m_taken[kind] += amount;
    return true;
}

bool GifMemoryBudget::Charge::takeMakingRoom(int64_t amount, const Yielder* asking) {
    if (m_budget != nullptr && amount >= 0 && !fits(amount)) m_budget->makeRoom(amount, asking);
    return take(amount);
}

void GifMemoryBudget::Charge::give(int64_t amount, Kind kind) {
    amount = std::clamp<int64_t>(amount, 0, m_taken[kind]);
    if (m_budget != nullptr) m_budget->m_held[kind] -= amount;
    m_taken[kind] -= amount;
}

void GifMemoryBudget::Charge::release() {
    for (int kind = 0; kind < kKinds; ++kind) {
        if (m_budget != nullptr) m_budget->m_held[size_t(kind)] -= m_taken[size_t(kind)];
        m_taken[size_t(kind)] = 0;
    }
}

} // namespace korvane
