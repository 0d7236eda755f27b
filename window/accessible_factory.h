// Makes Qt build our own accessible interfaces: a PanelAccessible for every
// ResultPanel and an EntryAccessible for every EntryField. Qt keeps the first
// interface it builds for a widget for the widget's lifetime, so each of
// those widgets calls this in its constructor, before anything can ask.
// Installs once per process; later calls do nothing.
#pragma once

void InstallAccessibleInterfaces();
