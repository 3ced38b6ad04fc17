#pragma once

#include "actions/ActionInterpreter.h"
#include "runtime/PageWindow.h"
#include "support/RecordingServices.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace korvane::test {

// A page window without a shell, its interpreter and recorded effects. Writing the page field
// builds nothing here, so navigation shows as the text written into it.
class ActionFixture : public ::testing::Test {
  protected:
    ActionFixture() : installed(services) {
        actions.shell().showClosingWindow = [this] { closingShown++; };
        actions.shell().endAtOnce = [this] { endedAtOnce++; };
    }

    // Runs one action; returns the text the interpreter leaves in its argument.
    QString run(const QString& action) {
        QString text = action;
        actions.ExecuteTag(text);
        return text;
    }
    void variables(const QStringList& items) {
        window.List1.Clear();
        for (const QString& item : items)
            window.List1.AddItem(item);
    }
    void directory(const QStringList& entries) {
        window.namelist.Clear();
        for (const QString& entry : entries)
            window.namelist.AddItem(entry);
    }
    // Loads label element `index` with a caption and visibility.
    Label* label(int index, const QString& caption, bool visible = true) {
        window.Label1.load(index);
        Label* element = window.Label1(index);
        element->setCaption(caption);
        element->setVisibleValue(visible);
        return element;
    }

    RecordingServices services;
    ScopedServices installed;
    PageWindow window;
    ActionInterpreter actions{window};
    int closingShown = 0;
    int endedAtOnce = 0;
};

} // namespace korvane::test
