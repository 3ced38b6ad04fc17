#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace korvane::test {

using Members = std::vector<std::pair<QString, QByteArray>>;

// Builds an archive at archivePath through the archive writer, one member per (name, bytes) in
// the order given. Member files are staged in a scratch folder so names may repeat.
bool buildArchive(const QString& archivePath, const Members& members);

// Points the extraction folder at a fresh temporary folder for the life of the object.
class ScopedRuntimeDir {
  public:
    ScopedRuntimeDir();
    ~ScopedRuntimeDir();
    QString extractionFolder() const;

  private:
    QByteArray m_previous;
    bool m_hadPrevious;
    QString m_dir;
};

} // namespace korvane::test
