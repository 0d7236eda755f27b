// Whether the displays the environment names accept a connection, asked
// before Qt starts, to choose its platform (platform_start.h). Each probe
// connects and leaves at once, and prints nothing.
//
//   DISPLAY=:0, an X server there that lets the user in -> X11DisplayAnswers() true
//   DISPLAY unset, or :0 refusing or absent           -> false
//   WAYLAND_DISPLAY=wayland-0, a compositor listening
//     on $XDG_RUNTIME_DIR/wayland-0                     -> WaylandDisplayAnswers() true
//   WAYLAND_DISPLAY=/run/user/1000/wayland-1 (a path)   -> that socket's answer
#pragma once

// Connects to DISPLAY as Qt's xcb platform would, its authorisation included.
bool X11DisplayAnswers();

// Connects to WAYLAND_DISPLAY's socket, found as libwayland finds it.
bool WaylandDisplayAnswers();
