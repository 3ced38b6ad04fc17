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

void GifMemoryBudget::Charge::release() {
    for (int kind = 0; kind < kKinds; ++kind) {
        if (m_budget != nullptr) m_budget->m_held[size_t(kind)] -= m_taken[size_t(kind)];
        m_taken[size_t(kind)] = 0;
    }
}

} // namespace korvane
