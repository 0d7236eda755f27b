"""The window as a screen reader finds it on the AT-SPI bus (pyatspi).

Qt connects to the accessibility bus only if that bus is already registered
on the session D-Bus when the program starts, so `ScreenReader` must be made
(which starts the bus) before the program is launched.
"""

import os

from desktop import PATIENCE, Failure, Rect, wait_until


class ScreenReader:
    def __init__(self, desktop):
        # libatspi reads these when it first connects, from this process's
        # environment.
        # A Wayland desktop has no DISPLAY: none is passed on then.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            if name in desktop.env:
                os.environ[name] = desktop.env[name]
            else:
                os.environ.pop(name, None)
        import pyatspi  # noqa: late on purpose, see above

        # libatspi gives up on a call after 0.8 s, and on a busy machine the
        # program may take longer to answer: only a program that stopped
        # answering should fail a call, the waits retry the rest.
        pyatspi.setTimeout(int(PATIENCE * 1000 / 4), int(PATIENCE * 1000))

        self.at = pyatspi
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.desktop.childCount  # starts the accessibility bus and its registry
        self._listeners = []
        self._session_address = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        self._a11y_bus = None

    # --- finding things

    def application(self, name):
        def found():
            for i in range(self.desktop.childCount):
                app = self.desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
            return None

        return wait_until(f"the application {name!r} on the accessibility bus", found)

    def descendants(self, node):
        yield node
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from self.descendants(child)

    def find_all(self, node, predicate):
        return [a for a in self.descendants(node) if predicate(a)]

    def top_levels(self, app):
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def role(self, node):
        """The object's role as a constant (self.at.ROLE_PUSH_BUTTON, ...):
        the names of roles change between releases of at-spi ("push button"
        became "button"), their numbers do not."""
        return node.getRole()

    def role_name(self, node):
        """The role as this bus names it, for messages only."""
        return node.getRoleName()

    def has_state(self, node, state):
        return node.getState().contains(state)

    def focused(self, node):
        return self.has_state(node, self.at.STATE_FOCUSED)

    def extents(self, node):
        e = node.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        return Rect(e.x, e.y, e.width, e.height)

    def text(self, node):
        """What a screen reader reads as the object's text; None when it
        exposes no text at all."""
        try:
            text = node.queryText()
        except NotImplementedError:
            return None
        return text.getText(0, -1)

    def selection(self, node):
        text = node.queryText()
        return [tuple(text.getSelection(i)) for i in range(text.getNSelections())]

    def labelled_by(self, node):
        names = []
        for relation in node.getRelationSet():
            if relation.getRelationType() == self.at.RELATION_LABELLED_BY:
                names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        return names

    def control(self, window, name, role):
        """The one control of `role` (a constant) that a screen reader announces as `name`
        (a label names the control under it, and is itself a label that is
        nobody's control)."""
        matches = [
            a
            for a in self.descendants(window)
            if a.name == name and self.role(a) == role and not self._is_label_for(a)
        ]
        if len(matches) != 1:
            raise Failure(f"expected one {role} named {name!r}, found {len(matches)}")
        return matches[0]

    def _is_label_for(self, node):
        return any(r.getRelationType() == self.at.RELATION_LABEL_FOR for r in node.getRelationSet())

    def labelled(self, window, caption):
        """The object that the label read as `caption` labels: the label is
        its buddy, and each points at the other."""
        labels = [
            a for a in self.descendants(window) if a.name == caption and self._is_label_for(a)
        ]
        if len(labels) != 1:
            raise Failure(
                f"expected one label read as {caption!r} for a control, " f"found {len(labels)}"
            )
        targets = [
            r.getTarget(i)
            for r in labels[0].getRelationSet()
            if r.getRelationType() == self.at.RELATION_LABEL_FOR
            for i in range(r.getNTargets())
        ]
        if len(targets) != 1:
            raise Failure(f"the label {caption!r} labels {len(targets)} objects")
        if caption not in self.labelled_by(targets[0]):
            raise Failure(f"the object under {caption!r} is not labelled by it")
        return targets[0]

    def panel(self, window, caption):
        """A result panel, read as the caption of the label above it, then
        its name: the text it shows."""
        panel = self.labelled(window, caption)
        if self.text(panel) is None:
            raise Failure(
                f"the panel under {caption!r} (role {self.role_name(panel)}) "
                f"exposes no text to a screen reader"
            )
        return panel

    def listen(self, event_type):
        """Records the events of `event_type` (e.g.
        "object:property-change:accessible-name") from now on, as (source,
        detail) pairs in the list returned; `pump` delivers them. (Qt gives
        the source's path as the detail of a name change, not the name.)"""
        from gi.repository import Atspi

        seen = []
        listener = Atspi.EventListener.new(
            lambda event: seen.append((event.source, event.any_data))
        )
        listener.register(event_type)
        self._listeners.append(listener)
        return seen

    def registered_events(self):
        """Who listens to what on the accessibility bus, as the registry tells
        the programs (each sends only the events somebody listens to): a set
        of (bus name, event) pairs, the events written as the registry writes
        them, e.g. "Object:StateChanged:Focused", "Window:Activate:"."""
        from gi.repository import Gio, GLib

        flags = (
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        )
        if self._a11y_bus is None:
            session = Gio.DBusConnection.new_for_address_sync(
                self._session_address, flags, None, None
            )
            address = session.call_sync(
                "org.a11y.Bus",
                "/org/a11y/bus",
                "org.a11y.Bus",
                "GetAddress",
                None,
                GLib.VariantType("(s)"),
                Gio.DBusCallFlags.NONE,
                -1,
                None,
            ).unpack()[0]
            session.close_sync(None)
            self._a11y_bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        reply = self._a11y_bus.call_sync(
            "org.a11y.atspi.Registry",
            "/org/a11y/atspi/registry",
            "org.a11y.atspi.Registry",
            "GetRegisteredEvents",
            None,
            None,
            Gio.DBusCallFlags.NONE,
            -1,
            None,
        )
        return {(listener[0], listener[1]) for listener in reply.unpack()[0]}

    def pump(self):
        from gi.repository import GLib

        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def alerts(self, app, caption):
        return [
            w
            for w in self.top_levels(app)
            if w is not None
            and w.name == caption
            and self.role(w) in (self.at.ROLE_ALERT, self.at.ROLE_DIALOG)
        ]
