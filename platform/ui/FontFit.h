#pragma once
// How much a control must grow, from its designed size, for what it shows to
// be whole in its font: a label's caption as it wraps, the typed line of a
// text box or a combo box, the rows of a list.  The windows grow by the
// largest of these factors over the controls whose fonts the user sizes.

#include <QSize>

class QWidget;

namespace quill {

/// The factor by which `designed` (pixels) must grow for `control`'s text
/// to fit in the control's font; below 1 where it has room to spare, 0 for
/// a control that needs no room (an empty caption, a number that shrinks).
double growthToFit(const QWidget* control, QSize designed);

}  // namespace quill
