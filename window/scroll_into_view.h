// Scrolls `area` the least that brings the whole of `control` into view; a
// control larger than the view is shown from its top-left corner.
//
// QScrollArea::ensureWidgetVisible() looks only at an entry's caret, and
// would leave most of an entry outside the view.
#pragma once

class QScrollArea;
class QWidget;

void ScrollIntoView(QScrollArea& area, const QWidget& control);
