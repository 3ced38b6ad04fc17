// The variables file ("name#ver#value" a line) and what reads it: whole-value and inline
// references, display modifiers and the assignments of the action "ver". Any text is a value;
// nothing reads outside an item, and the list keeps its size through assignments.
#include "FuzzWorkspace.h"
#include "core/ListModel.h"
#include "runtime/RuntimeVariables.h"
#include "storage/ListFileReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const QString path =
        fuzz::FuzzWorkspace::instance().writeFile(QStringLiteral("Variable.ver"), data, size);
    ListModel list;
    ListFileReader::LoadLineListFile(path, list);
    RuntimeVariables variables(list);
    variables.setTextBoxLookup([](const QString& name) { return std::optional<QString>(name); });

    const int count = list.ListCount();
    const QStringList items = list.items();
    for (int i = 0; i < std::min(count, 64); ++i) {
        const QString& item = items.at(i);
        const QString name = item.section(QStringLiteral("#ver#"), 0, 0);
        variables.valueOf(name);
        variables.resolveWholeReference(QStringLiteral("{var}") + name);
        QString inline1 = QStringLiteral("<var>") + name + QStringLiteral("</var>");
        variables.expandInlineReference(inline1);
        // The item's own text as a template, with its value part as a display modifier.
        QString inline2 = item + QStringLiteral("</var>") + item.right(8) + u';';
        variables.expandInlineReference(inline2);
        variables.applyDisplayModifier(item.left(16), item.right(16));
        static const char* const assignments[] = {
            "=#newvalue#x", "=+#newvalue#3", "=++",          "=-#newvalue#2",
            "=--",          "*#newvalue#2",  "/#newvalue#0", "&#newvalue#{box}"};
        variables.assign(name, QString::fromLatin1(assignments[size_t(i) % 8]));
        variables.assign(name, item.right(24));
        if (list.ListCount() != count) std::abort();
    }
    return 0;
}
