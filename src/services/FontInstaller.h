#pragma once

#include <QString>

namespace korvane {

// Installs one font file of the project for the user: the file is copied into the user's fonts
// folder (where every program of the desktop finds it) and registered with this program. An
// existing file of that name that holds another font is never replaced; the project's font is
// then registered from where it lies.
class FontInstaller {
  public:
    FontInstaller();

    // The user's fonts folder without a trailing separator ("" when there is no home).
    QString fontsFolder() const { return m_fontsFolder; }

    // The folder of the font file, kept with one trailing "\"; blanks around it are dropped.
    QString sourceFolder() const { return m_sourceFolder; }
    void setSourceFolder(const QString& path);
    // The font file's name without folder; blanks around it are dropped.
    QString fontFile() const { return m_fontFile; }
    void setFontFile(const QString& name);

    void install();
    // Removes the registration made by this program; with deleteCopy, also the copy in the
    // fonts folder when it is the project's font.
    void uninstall(bool deleteCopy);

    // The fonts folder used (tests point it at a folder of their own).
    static void setFontsFolderForTesting(const QString& folder);

  private:
    QString m_fontsFolder;
    QString m_sourceFolder;
    QString m_fontFile;
};

} // namespace korvane
