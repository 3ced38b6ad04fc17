#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace korvane::test {

// What a conformance test says when it skips for want of its files.
inline constexpr const char* kConformanceSuitesMissing =
    "set KORVANE_TESTDATA to the folder holding pngsuite and bmpsuite to run these";

// The folder of one image conformance suite ("pngsuite", "bmpsuite"): under KORVANE_TESTDATA
// from the environment when it holds the suite, else under the folder the build found. Empty
// when neither holds a non-empty folder of that name, and the tests that need it skip.
inline QString conformanceSuite(const char* suite) {
    const QStringList roots = {qEnvironmentVariable("KORVANE_TESTDATA"),
                               QStringLiteral(KORVANE_TESTDATA_DIR)};
    for (const QString& root : roots) {
        if (root.isEmpty()) continue;
        const QDir folder(root + '/' + QLatin1String(suite));
        if (folder.exists() && !folder.isEmpty()) return folder.path();
    }
    return {};
}

} // namespace korvane::test
