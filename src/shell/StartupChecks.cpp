/*
 * Turns two small settings files into a display mode and a set of minimum values, and compares the
 * latter with the machine's own figures. An absent file means that nothing is asked for, and a
 * refusal carries the message and title for the caller to show.
 */
#include "shell/StartupChecks.h"

#include "core/Conversions.h"
#include "core/SequentialReader.h"

namespace korvane::StartupChecks {

namespace {

// Fields count from 1, the list from 0; a field past the end comes back as an empty string.
QString fieldOf(const QStringList& fields, int n) {
    return fields.value(n - 1);
}

} // namespace

std::optional<QSize> displayMode(const QString& scrResPath) {
    bool opened = false;
    const QStringList fields = SequentialReader::readJoinedFields(scrResPath, &opened);
    if (!opened) return std::nullopt;
    const int32_t width = conv::toLong(fieldOf(fields, 1)).value_or(0);
    const int32_t height = conv::toLong(fieldOf(fields, 2)).value_or(0);
    // "800#600" gives 800 x 600, while "800" alone leaves the height at 0 and so gives no mode.
    if (width <= 0 || height <= 0) return std::nullopt;
    return QSize(width, height);
}

std::optional<Requirements> requirements(const QString& dataReqPath) {
    bool opened = false;
    const QStringList fields = SequentialReader::readJoinedFields(dataReqPath, &opened);
    if (!opened) return std::nullopt;
    Requirements required;
    required.minimumVersion = conv::toDouble(fieldOf(fields, 1)).value_or(0);
    required.versionMessage = fieldOf(fields, 2);
    required.minimumMemory = conv::toLong(fieldOf(fields, 3)).value_or(0);
    required.memoryMessage = fieldOf(fields, 4);
    return required;
}

std::optional<Refusal> check(const Requirements& required, const QString& versionText,
                             const QString& memoryText) {
    const auto version = conv::toDouble(versionText);
    // The version is tested first, so a machine failing both tests is told only about the version.
    if (!version || *version < required.minimumVersion)
        return Refusal{required.versionMessage, QStringLiteral("Operating System")};
    const auto memory = conv::toDouble(memoryText);
    if (!memory || *memory < required.minimumMemory)
        return Refusal{required.memoryMessage, QStringLiteral("Physical Memory")};
    return std::nullopt;
}

} // namespace korvane::StartupChecks
