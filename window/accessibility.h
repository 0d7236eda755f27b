// What a screen reader finds beyond what is drawn: every entry and panel is
// named after the caption of the label above it (and that label is its
// buddy, the labelled-by relation), and the two "Calculer" buttons say what
// they compute. Nothing here changes the window's look.
#pragma once

class QWidget;

// `client` holds the controls, found by their names.
void DescribeForScreenReaders(QWidget& client);
