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
// other click reaches a handler while it is up. The text reads left to right
// whatever script an entry quoted in it is in. Returns when the user has
// dismissed it, with `window` active again and the focus back on the control
// that had it. The window keeps one box for all its errors.
void ShowErrorBox(QWidget* window, const QString& text);

// How much of a long text the box shows: its first kShownHead and last
// kShownTail characters, with an ellipsis between them. An entry of a million
// characters would otherwise take seconds to lay out and make a box far wider
// than any screen; the error's text itself is kept whole by whoever made it.
inline constexpr qsizetype kShownHead = 30;
inline constexpr qsizetype kShownTail = 90;

// `text` as the box shows it: whole up to kShownHead + kShownTail + 1
// characters, else shortened in the middle, never inside a character:
//   "'4,5' n'est pas une valeur en virgule flottante correcte."  -> unchanged
//   "'" + 10^6 × "7" + "' n'est pas une valeur en virgule flottante correcte."
//     -> "'" + 29 × "7" + "…" + 37 × "7" + "' n'est pas une valeur en virgule flottante correcte."
QString ShownErrorText(const QString& text);

// Runs `click`, which returns the error box's text (UTF-8) or nothing, and
// shows the box when there is one. An exception thrown by `click` is shown
// too: a std::exception with its message under the period rule, anything
// else with a message of its own.
void RunAtHandlerEdge(QWidget* window,
                      const std::function<std::optional<std::string>()>& click) noexcept;

// The text shown for an exception that is not a std::exception.
inline constexpr char kUnknownErrorText[] = "Erreur inconnue.";
