#pragma once

// Four bilinear samples at once with AVX2, giving exactly the bytes of bilinearSample: every
// channel of every pixel goes through the same double-precision multiplications and additions
// in the same order, and the sums are truncated. Only AVX2 is enabled for these functions, never
// fused multiply-add, which would round the products differently.

#include <immintrin.h>

#include <cstdint>

namespace korvane {

// Whether this processor can run the four-at-once samples (asked once); tests can turn them off
// to reach the one-at-a-time code.
bool vectorSamplingAvailable();
void setVectorSamplingForTesting(bool enabled);

#define KORVANE_AVX2 __attribute__((target("avx2")))

// One byte of four pixels as doubles.
KORVANE_AVX2 inline __m256d channelOfFour(__m128i pixels, int shift) {
    return _mm256_cvtepi32_pd(
        _mm_and_si128(_mm_srl_epi32(pixels, _mm_cvtsi32_si128(shift)), _mm_set1_epi32(0xFF)));
}

// One byte of four samples, truncated: no sum is negative, so that rounds it down.
KORVANE_AVX2 inline __m128i channelSumOfFour(__m128i p00, __m128i p10, __m128i p01, __m128i p11,
                                             __m256d w00, __m256d w10, __m256d w01, __m256d w11,
                                             int shift) {
    const __m256d sum =
        _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(channelOfFour(p00, shift), w00),
                                                  _mm256_mul_pd(channelOfFour(p10, shift), w10)),
                                    _mm256_mul_pd(channelOfFour(p01, shift), w01)),
                      _mm256_mul_pd(channelOfFour(p11, shift), w11));
    return _mm256_cvttpd_epi32(sum);
}

// Pixels p00 .. p11 hold four source pixels each (bytes blue, green, red, alpha); w00 .. w11 the
// four pixels' weights. Returns the four resulting pixels.
KORVANE_AVX2 inline __m128i bilinearFour(__m128i p00, __m128i p10, __m128i p01, __m128i p11,
                                         __m256d w00, __m256d w10, __m256d w01, __m256d w11) {
    const __m128i blue = channelSumOfFour(p00, p10, p01, p11, w00, w10, w01, w11, 0);
    const __m128i green = channelSumOfFour(p00, p10, p01, p11, w00, w10, w01, w11, 8);
    const __m128i red = channelSumOfFour(p00, p10, p01, p11, w00, w10, w01, w11, 16);
    const __m128i alpha = channelSumOfFour(p00, p10, p01, p11, w00, w10, w01, w11, 24);
    // The same saturating packs as the one-at-a-time sample, then the bytes back in pixel order.
    const __m128i planar =
        _mm_packus_epi16(_mm_packs_epi32(blue, green), _mm_packs_epi32(red, alpha));
    return _mm_shuffle_epi8(planar,
                            _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
}

// Four pixels by their indices. Plain loads: on many processors a gather instruction is slower
// than four of them.
KORVANE_AVX2 inline __m128i loadFour(const uint32_t* pixels, const int32_t* index) {
    return _mm_setr_epi32(int32_t(pixels[index[0]]), int32_t(pixels[index[1]]),
                          int32_t(pixels[index[2]]), int32_t(pixels[index[3]]));
}

KORVANE_AVX2 inline __m128i loadFour(const uint32_t* pixels, __m128i index) {
    alignas(16) int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    return loadFour(pixels, at);
}

// The four weights of each of four samples, as the one-at-a-time code forms them.
struct FourWeights {
    __m256d w00, w10, w01, w11;
};

KORVANE_AVX2 inline FourWeights bilinearWeights(__m256d fx, __m256d fy) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d gx = _mm256_sub_pd(one, fx), gy = _mm256_sub_pd(one, fy);
    return {_mm256_mul_pd(gx, gy), _mm256_mul_pd(fx, gy), _mm256_mul_pd(gx, fy),
            _mm256_mul_pd(fx, fy)};
}

} // namespace korvane
