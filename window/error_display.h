// The error display: the box that shows an error which ended a click, and the
// edge of every click handler, where any exception stops before it could
// unwind through Qt's event dispatch.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// Shows `text` in a box with the stop icon and a single OK button, captioned
// with the application's title, modal to the whole application so that no
// other click reaches a handler while it is up. Returns when the user has
// dismissed it, with `window` active again and the focus back on the control
// that had it.
void ShowErrorBox(QWidget* window, const QString& text);

// Runs `click`, which returns the error box's text (UTF-8) or nothing, and
// shows the box when there is one. An exception thrown by `click` is shown
// too: a std::exception with its message under the period rule, anything
// else with a message of its own.
void RunAtHandlerEdge(QWidget* window,
                      const std::function<std::optional<std::string>()>& click) noexcept;

// The text shown for an exception that is not a std::exception.
inline constexpr char kUnknownErrorText[] = "Erreur inconnue.";
