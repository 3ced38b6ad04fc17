#pragma once

#include <cstdint>

namespace korvane {

class StretchColumns;

// The rows of a stretch with AVX2, eight target pixels at a time, exactly as
// StretchColumns::blendFrom draws them: each pixel's pair of source pixels is loaded, its bytes
// interleaved channel by channel and multiplied and added with the byte weight pair in one
// instruction. Only for processors with AVX2.
class RowStretchAvx2 {
  public:
    // The columns must outlive this object.
    explicit RowStretchAvx2(const StretchColumns& columns) : m_columns(columns) {}

    void stretchRow(uint32_t* to, const uint32_t* from) const;

  private:
    const StretchColumns& m_columns;
};

} // namespace korvane
