#include "controls/pictures/GifMemoryBudget.h"

#include <QObject>
#include <QWidget>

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
    : m_budget(std::move(other.m_budget)), m_bytes(std::exchange(other.m_bytes, 0)) {}

GifMemoryBudget::Charge& GifMemoryBudget::Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        release();
        m_budget = std::move(other.m_budget);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

bool GifMemoryBudget::Charge::fits(int64_t bytes) const {
    return m_budget != nullptr && bytes >= 0 && bytes <= m_budget->available();
}

bool GifMemoryBudget::Charge::take(int64_t bytes) {
    if (!fits(bytes)) return false;
    m_budget->m_held += bytes;
    m_bytes += bytes;
    return true;
}

void GifMemoryBudget::Charge::release() {
    if (m_budget != nullptr) m_budget->m_held -= m_bytes;
    m_bytes = 0;
}

} // namespace korvane
