// Builds one control from its row of the layout table: object name, text,
// font, colours and its place at the layout's scale. A label then sizes
// itself to its caption; an entry takes the height its font gives it.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "entry_field.h"
#include "picture_box.h"
#include "result_panel.h"
#include "scaling.h"

struct ControlRow;

void Configure(QLabel& label, const ControlRow& row, const LayoutScale& scale);
void Configure(EntryField& entry, const ControlRow& row, const LayoutScale& scale);
void Configure(QPushButton& button, const ControlRow& row, const LayoutScale& scale);
void Configure(ResultPanel& panel, const ControlRow& row, const LayoutScale& scale);
void Configure(PictureBox& picture, const ControlRow& row, const LayoutScale& scale);

// Height of an entry field: its text height plus 8 pixels (21 at 11 pixels).
int EntryHeight(const QFont& font);

// The control of `row`, of the class its kind says, built as a child of `client`.
QWidget* Build(QWidget* client, const ControlRow& row, const LayoutScale& scale);
