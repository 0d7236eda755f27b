// What a screen reader finds beyond what is drawn. Every label is the buddy
// of the control under it (the labelled-by relation) and is named after its
// caption with spaces for underscores, so that it is read as words. An entry
// is named after the first line of the caption above it and described by the
// lines below (Edit3: "Capacite en Ampère", described as "et virgule pour
// décimal"), since screen readers read only a control's first label; a panel
// is named after the text it shows (PanelAccessible); the two "Calculer"
// buttons say what they compute. Each row of the layout table says which
// control its label names and what a control's description is.
// Nothing here changes the window's look.
#pragma once

class QWidget;

// `client` holds the controls of the layout table, found by their names.
void DescribeForScreenReaders(QWidget& client);
