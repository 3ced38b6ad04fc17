#pragma once

#include "support/ArchiveBuilder.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace korvane::test {

// The image in a file format Qt writes ("PNG", "JPG", "BMP" ...).
QByteArray encodedImage(const QImage& image, const char* format);

// One page record as a page file holds it: fourteen quoted fields (missing ones are empty).
QString record(const QStringList& fields);

// A project folder for tests: an application folder with "Korvane.dat" built from the pages and
// members given, a "Data" folder, and a private extraction folder. The application folder is
// set for the life of the object.
class PageProject {
  public:
    PageProject();
    ~PageProject();

    // The page file of page `page` (its text, as in "sys" + page + " .esr").
    void page(const QString& page, const QStringList& records);
    void member(const QString& name, const QByteArray& bytes);
    void memberImage(const QString& name, const QImage& image, const char* format = "PNG");
    void dataFile(const QString& relative, const QByteArray& bytes);
    // A picture file of the "Data" folder in the given format.
    void dataImage(const QString& relative, const QImage& image, const char* format);
    // Writes the archive; call after the pages and members are given.
    void build();

    QString folder() const { return m_app.path(); }
    // The application folder as the main window keeps it: with one trailing separator.
    QString appFolder() const;

  private:
    ScopedRuntimeDir m_runtime;
    TempFolder m_app;
    Members m_members;
    QString m_savedFolder;
};

} // namespace korvane::test
