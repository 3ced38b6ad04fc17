#pragma once

#include "controls/lists/ComboList.h"
#include "controls/lists/FileIconList.h"
#include "controls/text/GradientLabel.h"
#include "controls/text/LinkLabel.h"
#include "controls/text/RichTextView.h"
#include "controls/text/ScrollingText.h"
#include "controls/text/StyledTextBox.h"

class QWidget;

namespace korvane {

// Element 0 of the main window's arrays of text and list objects: the hidden templates every new
// element starts from, named as page files and scripts name the arrays.
namespace TextListTemplates {

StyledTextBox* textBox(QWidget* parent);       // "txt"
LinkLabel* link(QWidget* parent);              // "lnk"
GradientLabel* gradientLabel(QWidget* parent); // "bsGradientLabel1"
ScrollingText* scrollingText(QWidget* parent); // "Scroll1"
RichTextView* richText(QWidget* parent);       // "rt"
ComboList* comboList(QWidget* parent);         // "combobx1"
FileIconList* fileIcons(QWidget* parent);      // "ficons"

} // namespace TextListTemplates
} // namespace korvane
