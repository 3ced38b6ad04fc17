#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// Opening one file as the desktop's file manager does when the user opens it: a program starts
// with its arguments as a list, a document (or folder) opens with the desktop's opener. No shell
// reads the name or the arguments, so none of their characters is ever run as code.
class ShellFile {
  public:
    // The file that a name of the project stands for: a name with a root or a drive letter as it
    // stands, a relative name in the presentation's folder (appFolder), and a bare name that is
    // no file there on the program search path. "" when nothing of that name exists.
    static QString locate(const QString& name, const QString& appFolder);
    // Starts path as a program with arguments when it is an executable file that starts, else
    // opens it with the desktop's opener. False when neither happened.
    static bool open(const QString& path, const QStringList& arguments);
};

} // namespace korvane
