/*
 * Calls functions of shared libraries by name and checks results and error state, with zlib and
 * the C library as targets. A failed call returns 0, which can also be a proper result, so the
 * error number is what tells them apart.
 */
#include "graphics/SharedLibraryCall.h"

#include "core/ZlibLibrary.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(SharedLibraryCall, CallsExportsByName) {
    SharedLibraryCall caller;
    ASSERT_TRUE(caller.load("libz.so.1"));
    const QByteArray text("The quick brown fox");
    const auto* data = reinterpret_cast<const uint8_t*>(text.constData());
    // The reference checksum comes through ZlibLibrary rather than the caller under test.
    const uint32_t expected = ZlibLibrary::instance().crc32(0, data, size_t(text.size()));
    // Arguments travel as integers, so text must outlive the calls that use its address.
    const intptr_t address = reinterpret_cast<intptr_t>(data);
    EXPECT_EQ(uint32_t(caller.call("crc32", {0, address, text.size()})), expected);
    EXPECT_EQ(caller.errorNumber(), 0);
    EXPECT_EQ(caller.lastError(), 0);
    // The same name again, then another one.
    EXPECT_EQ(uint32_t(caller.call("crc32", {0, address, text.size()})), expected);
    // Adler-32 over no bytes returns its starting value, here 1.
    EXPECT_EQ(uint32_t(caller.call("adler32", {1, address, 0})), 1u);

    EXPECT_EQ(caller.call("no_such_export", {}), 0);
    EXPECT_EQ(caller.errorNumber(), int32_t(0x80040001u));
    EXPECT_EQ(caller.errorSource(), "SharedLibraryCall");
    EXPECT_EQ(caller.errorDescription(), "Failed to locate function: no_such_export");
    // The previous target is still the one a known name reaches.
    EXPECT_EQ(uint32_t(caller.call("crc32", {0, address, text.size()})), expected);

    EXPECT_EQ(caller.call("crc32", {0, 0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(caller.errorNumber(), SharedLibraryCall::kErrorSubscript);

    EXPECT_TRUE(caller.unload());
    EXPECT_FALSE(caller.unload());
    // A name that worked before must fail after unloading instead of reaching its old address.
    EXPECT_EQ(caller.call("crc32", {0, address, text.size()}), 0);
    EXPECT_EQ(caller.errorNumber(), int32_t(0x80040001u));
}

TEST(SharedLibraryCall, ALibraryChangeLooksTheNameUpAgain) {
    SharedLibraryCall caller;
    EXPECT_FALSE(caller.load("libno-such-library.so"));
    ASSERT_TRUE(caller.load("libz.so.1"));
    // The returned pointer is cut to 32 bits, so it is only compared with 0.
    const int32_t fromZlib = caller.call("zlibVersion", {});
    EXPECT_NE(fromZlib, 0);
    ASSERT_TRUE(caller.load("libc.so.6"));
    EXPECT_EQ(caller.call("zlibVersion", {}), 0);
    EXPECT_EQ(caller.errorNumber(), int32_t(0x80040001u));
    EXPECT_EQ(caller.call("abs", {-42}), 42);
}
