// An INI settings file: its sections, value names and values are read, then a value is written,
// renamed and deleted through the private-profile rules, which keep every other line. A value
// written reads back as written.
#include "FuzzWorkspace.h"
#include "services/IniFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const QString path =
        fuzz::FuzzWorkspace::instance().writeFile(QStringLiteral("settings.ini"), data, size);
    IniFile ini;
    ini.setFileName(path);
    const QStringList sections = ini.GetSections();
    for (int s = 0; s < std::min<int>(int(sections.size()), 32); ++s) {
        const QString& section = sections.at(s);
        if (!ini.SectionExists(section)) std::abort();
        const QStringList names = ini.GetValues(section);
        for (int v = 0; v < std::min<int>(int(names.size()), 32); ++v) {
            const QString value = ini.ReadValue(section, names.at(v), QStringLiteral("none"));
            if (value.size() > 127) std::abort();
        }
    }
    const QString section = sections.value(0, QStringLiteral("Fuzz"));
    if (ini.SetValue(section, QStringLiteral("FuzzKey"), QStringLiteral("written")) != 0 &&
        ini.ReadValue(section, QStringLiteral("FuzzKey"), QString()) != u"written")
        std::abort();
    ini.RenameSection(section, QStringLiteral("Renamed"));
    ini.DeleteValue(QStringLiteral("Renamed"), QStringLiteral("FuzzKey"));
    ini.DeleteSection(sections.value(1));
    ini.GetSections();
    return 0;
}
