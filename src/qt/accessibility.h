// What a screen reader finds in the window: each control's name and description from its layout
// row, and the accessibility of the labels and pictures, which the window paints itself and
// which have no widget of their own.
//
// The edit boxes, buttons and memos carry their name and description as widgets. The window's
// accessible interface lists the painted labels and pictures as children of its own after its
// widgets: a label is named by its caption (by its row while its caption is empty), a picture
// by what it shows. The chart is named by its title once it shows bars, and its description
// reads the bars out.
//
// The window knows nothing of this: accessibility reads the window and listens to it.
#pragma once

#include <QtGlobal>

#include <string_view>

QT_BEGIN_NAMESPACE
class QAccessibleInterface;
QT_END_NAMESPACE

namespace kelvarn {

class FormView;

namespace accessibility {

// Makes the window accessible, before it is first shown: gives Qt the accessible interfaces of
// the window and of the chart, names and describes the window and each of its widgets from the
// layout, and from then on tells a screen reader when the window shows or hides a painted label
// or picture or changes a label's caption.
void attach(FormView& view);

// The painted control whose interface this is, or empty when it is none.
std::string_view paintedControl(const QAccessibleInterface* candidate);

// The interface of the painted control with this name among the window's children, or nullptr.
QAccessibleInterface* paintedInterface(FormView& view, std::string_view control);

} // namespace accessibility
} // namespace kelvarn
