// What a screen reader finds in the window: each control's name and description from its layout
// row, and the accessibility of the labels and pictures, which the window paints itself and
// which have no widget of their own.
//
// The edit boxes, buttons and memos carry their name and description as widgets. The window's
// accessible interface lists the painted labels and pictures as children of its own after its
// widgets: a label is named by its caption (by the table while its caption is empty), a picture
// by what it shows. The chart is named by its title once it shows bars, and its description
// reads the bars out.
#pragma once

#include <QtGlobal>

#include <string_view>

QT_BEGIN_NAMESPACE
class QAccessibleInterface;
class QWidget;
QT_END_NAMESPACE

namespace kelvarn {

class FormView;

namespace accessibility {

// Gives Qt the accessible interfaces of the window and of the chart. Idempotent; FormView calls
// it before it builds its controls.
void install();

// A windowed control's name and description from its layout row; the window's own beside its
// title.
void describe(QWidget* widget, std::string_view control);

// Tells a screen reader that a painted label or picture was shown or hidden, or that a label's
// caption changed.
void paintedChanged(FormView& view, std::string_view control, bool visibilityChanged,
                    bool captionChanged);

// The painted control whose interface this is, or empty when it is none.
std::string_view paintedControl(const QAccessibleInterface* candidate);

} // namespace accessibility
} // namespace kelvarn
