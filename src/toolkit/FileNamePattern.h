#pragma once

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace korvane {

// The file list's Pattern: wildcards ("*", "?") separated by ";", compared without regard to
// case. "*.*" means every name, with or without an extension, since that is what people write
// for "all files". Only the first 4,096 characters of a pattern are read, and each item once.
class FileNamePattern {
  public:
    explicit FileNamePattern(const QString& pattern);
    bool matches(const QString& fileName) const;

  private:
    std::vector<QRegularExpression> m_expressions;
};

} // namespace korvane
