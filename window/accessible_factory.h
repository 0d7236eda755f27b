// Makes Qt build our own accessible interfaces: a PanelAccessible for every
// ResultPanel and an EntryAccessible for every EntryField. Qt keeps the first
// interface it builds for a widget for the widget's lifetime, and may ask as
// soon as a widget exists, so this runs once, as the application object is
// made, in every program that holds the window (fenetre.cpp).
#pragma once

void InstallAccessibleInterfaces();
