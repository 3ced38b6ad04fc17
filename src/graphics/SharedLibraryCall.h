#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>

namespace korvane {

// Calls exports of a library loaded at run time by name, with up to five integer arguments.
// A plain C call of the looked-up address makes the call, with no generated machine code.
// Arguments are machine words, so addresses pass whole.
class SharedLibraryCall {
  public:
    // The error numbers a failed call leaves: a missing export, and too many arguments (the
    // number callers know as "subscript out of range").
    static constexpr int32_t kErrorFunctionNotFound = int32_t(0x80040001u);
    static constexpr int32_t kErrorSubscript = 9;

    SharedLibraryCall() = default;
    ~SharedLibraryCall() =
        default; // the library stays loaded, as zlib does for the life of the process
    SharedLibraryCall(const SharedLibraryCall&) = delete;
    SharedLibraryCall& operator=(const SharedLibraryCall&) = delete;

    // Loads the library; True when loaded. A library loaded before is not released.
    bool load(const QString& name);
    // Releases the loaded library; False when there is none.
    bool unload();

    // Calls the export with the arguments in order and returns the low 32 bits of its result.
    // The export is looked up again only when the name or the library changed. A missing export
    // or more than five arguments call nothing, return 0 and set the error members.
    int32_t call(const QString& functionName, std::initializer_list<intptr_t> arguments);

    // errno as the last call left it (cleared before each call).
    int32_t lastError() const { return m_lastError; }

    // The error of the last call: 0 when it succeeded.
    int32_t errorNumber() const { return m_errorNumber; }
    QString errorSource() const {
        return m_errorNumber ? QStringLiteral("SharedLibraryCall") : QString();
    }
    const QString& errorDescription() const { return m_errorDescription; }

  private:
    void* m_library = nullptr;
    void* m_function = nullptr;
    bool m_libraryChanged = false;
    QString m_lastFunctionName;
    int32_t m_lastError = 0;
    int32_t m_errorNumber = 0;
    QString m_errorDescription;
};

} // namespace korvane
