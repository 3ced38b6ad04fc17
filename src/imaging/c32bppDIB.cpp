#include "imaging/c32bppDIB.h"

#include "imaging/ImageLimits.h"

#include <cstdlib>

namespace korvane {

c32bppDIB::c32bppDIB() = default;
c32bppDIB::~c32bppDIB() = default;

bool c32bppDIB::InitializeDIB(int32_t Width, int32_t Height)
{
    DestroyDIB();
    const int64_t height = std::llabs(int64_t(Height));
    if (!imaging::imageSizeAllowed(Width, height))
        return false;
    m_pixels.assign(size_t(Width) * size_t(height) * 4, 0);
    m_width = Width;
    m_height = int32_t(height);
    m_alpha = true;
    m_imageType = 0;
    return true;
}

void c32bppDIB::DestroyDIB()
{
    std::vector<uint8_t>().swap(m_pixels);
    m_width = 0;
    m_height = 0;
    m_alpha = false;
    m_imageType = -1;
}

} // namespace korvane
