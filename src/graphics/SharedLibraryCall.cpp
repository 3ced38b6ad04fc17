/*
 * Loads a shared library at run time and calls its functions by name with up to five pointer-sized
 * integers. load must succeed before call can find anything. call looks a name up once and reuses
 * the address until the name or the library changes. Failures before the call are reported through
 * the error number and description, while the errno left by the called function is kept
 * separately.
 */
#include "graphics/SharedLibraryCall.h"

#include <dlfcn.h>

#include <cerrno>

namespace korvane {

bool SharedLibraryCall::load(const QString& name) {
    // RTLD_NOW resolves the library's symbols at once, so an unresolved one fails here and not in
    // a later call. On failure the previous handle stays in use.
    void* library = dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    m_library = library;
    m_libraryChanged = true;
    return true;
}

bool SharedLibraryCall::unload() {
    if (m_library == nullptr) return false;
    // The handle and the cached function are dropped even if dlclose fails, since the address may
    // no longer be valid.
    const bool freed = dlclose(m_library) == 0;
    m_library = nullptr;
    m_function = nullptr;
    m_libraryChanged = true;
    return freed;
}

// A return of 0 may be the function's own result, so callers must check the error number to
// recognise a failure.
int32_t SharedLibraryCall::call(const QString& functionName,
                                std::initializer_list<intptr_t> arguments) {
    m_errorNumber = 0;
    m_errorDescription.clear();
    if (arguments.size() > 5) {
        m_errorNumber = kErrorSubscript;
        m_errorDescription = QStringLiteral("Subscript out of range");
        return 0;
    }
    // A failed lookup changes neither the cached name nor the flag, so the next call for that name
    // searches again.
    if (functionName != m_lastFunctionName || m_libraryChanged || m_function == nullptr) {
        void* function =
            m_library ? dlsym(m_library, functionName.toLatin1().constData()) : nullptr;
        if (function == nullptr) {
            m_errorNumber = kErrorFunctionNotFound;
            m_errorDescription = QStringLiteral("Failed to locate function: ") + functionName;
            return 0;
        }
        m_function = function;
        m_libraryChanged = false;
        m_lastFunctionName = functionName;
    }

    using W = intptr_t;
    const W* a = arguments.begin();
    // Cleared so that m_lastError shows only what the called function set.
    errno = 0;
    W result = 0;
    // The address carries no type, so each case casts it to a signature with the matching argument
    // count. The function must really take that many integer or pointer arguments.
    switch (arguments.size()) {
    case 0:
        result = reinterpret_cast<W (*)()>(m_function)();
        break;
    case 1:
        result = reinterpret_cast<W (*)(W)>(m_function)(a[0]);
        break;
    case 2:
        result = reinterpret_cast<W (*)(W, W)>(m_function)(a[0], a[1]);
        break;
    case 3:
        result = reinterpret_cast<W (*)(W, W, W)>(m_function)(a[0], a[1], a[2]);
        break;
    case 4:
        result = reinterpret_cast<W (*)(W, W, W, W)>(m_function)(a[0], a[1], a[2], a[3]);
        break;
    default:
        result = reinterpret_cast<W (*)(W, W, W, W, W)>(m_function)(a[0], a[1], a[2], a[3], a[4]);
        break;
    }
    m_lastError = errno;
    // Keeps the low 32 bits, so a 64-bit result of 0x100000005 comes back as 5 and a returned
    // pointer would lose its upper half.
    return int32_t(uint32_t(uintptr_t(result)));
}

} // namespace korvane
