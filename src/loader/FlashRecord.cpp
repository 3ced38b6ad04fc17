#include "core/Conversions.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"

#include <array>

namespace korvane::RecordKinds {

void flash(PageSurface& window, PageObjectRecord& record) {
    // No Flash player exists on this system: every movie takes the placeholder's path, a picture
    // box at the movie's place. Each number is read as its leading number and must fit 16 bits,
    // or nothing is placed.
    std::array<int16_t, 5> numbers{};
    const QString* texts[] = {&record.index(), &record.left(), &record.top(), &record.height(),
                              &record.width()};
    for (size_t i = 0; i < numbers.size(); ++i) {
        const auto value = conv::toInteger(conv::leadingNumber(*texts[i]));
        if (!value) return;
        numbers[i] = *value;
    }
    const auto [index, left, top, height, width] = numbers;
    if (index != 0) window.pictureBoxes.load(index);
    PictureBox* placeholder = window.pictureBoxes.element(index);
    if (placeholder == nullptr) return;
    placeholder->setLeft(left);
    placeholder->setTop(top);
    placeholder->setVisibleValue(true);
    placeholder->setHeight(height);
    placeholder->setWidth(width);
}

} // namespace korvane::RecordKinds
