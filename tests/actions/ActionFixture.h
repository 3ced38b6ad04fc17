#pragma once

#include "actions/ActionInterpreter.h"
#include "runtime/PageSurface.h"
#include "support/RecordingServices.h"
#include "support/ui/RecordingHost.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace korvane::test {

// A main window without a shell, its interpreter and recorded effects. Writing the page number
// builds nothing here, so navigation shows as the text written into it.
class ActionFixture : public ::testing::Test {
  protected:
    ActionFixture() : installed(services) {}

    // Runs one action; returns the text the interpreter leaves in its argument.
    QString run(const QString& action) {
        QString text = action;
        actions.runAction(text);
        return text;
    }
    void variables(const QStringList& items) {
        window.variableList.Clear();
        for (const QString& item : items)
            window.variableList.AddItem(item);
    }
    void directory(const QStringList& entries) {
        window.objectDirectory.Clear();
        for (const QString& entry : entries)
            window.objectDirectory.AddItem(entry);
    }
    // Loads label element `index` with a caption and visibility.
    Label* label(int index, const QString& caption, bool visible = true) {
        window.labels.load(index);
        Label* element = window.labels(index);
        element->setCaption(caption);
        element->setVisibleValue(visible);
        return element;
    }

    RecordingServices services;
    ScopedServices installed;
    RecordingHost host;
    PageSurface& window = host.window;
    ActionInterpreter actions{host};
};

} // namespace korvane::test
