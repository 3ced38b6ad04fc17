#pragma once

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace korvane::bench {

// The text after "--name=" on the command line, or nullptr.
inline const char* textOption(int argc, char** argv, const char* name) {
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0) return argv[i] + length;
    return nullptr;
}

// A whole number of at least 1 after "--name=" on the command line, or the fallback.
inline int intOption(int argc, char** argv, const char* name, int fallback) {
    const char* text = textOption(argc, argv, name);
    return text != nullptr ? std::max(1, std::atoi(text)) : fallback;
}

// The machine's load average as the kernel gives it, which moves every timed figure.
inline std::string loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "unknown";
    return file.readLine().trimmed().toStdString();
}

} // namespace korvane::bench
