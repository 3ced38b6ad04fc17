#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace korvane {

// What the start-up window reads from the data folder before anything is shown: the display
// mode a project asks for ("Data\scr.res") and its minimum system version and memory
// ("Data\data.req"). Both files are read by the settings-file rule: all items joined, split at
// "#", field n being the n-th part. A missing or non-numeric field counts as 0.
namespace StartupChecks {

// The width and height of "scr.res" when both are greater than 0.
std::optional<QSize> displayMode(const QString& scrResPath);

struct Requirements {
    double minimumVersion = 0;
    QString versionMessage;
    double minimumMemory = 0; // megabytes
    QString memoryMessage;
};
// No value when the file does not exist.
std::optional<Requirements> requirements(const QString& dataReqPath);

struct Refusal {
    QString message; // may be empty: the program then ends without a box
    QString title;   // "Operating System" or "Physical Memory"
};
// Compares the machine's version and memory texts with the requirements. A text that is not a
// number fails its test.
std::optional<Refusal> check(const Requirements& required, const QString& versionText,
                             const QString& memoryText);

} // namespace StartupChecks
} // namespace korvane
