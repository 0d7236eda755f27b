"""The Orca screen reader on a private desktop, and what it speaks.

Orca writes every string it speaks as a `SPEECH OUTPUT: '...'` line of its
debug log. Python buffers a log file fully and so would hand the lines over
only when Orca exits; opened on a terminal it is line-buffered, so the log
goes to a pseudo-terminal that a thread reads as Orca writes.

Orca starts with an empty preferences directory of its own (`-u`), so that
it asks nothing and uses its defaults, and in French. It speaks through a
speech-dispatcher of its own (espeak-ng into ALSA's null device), reached on
a private socket. It is never started with `--replace`, which would end
every Orca of the user, and it is kept apart from them (orca_alone.py).
"""

import os
import pty
import re
import shutil
import threading
import tty

from desktop import Failure, Started, end_process, wait_until

_PYTHON = "/usr/bin/python3"  # Debian's, for which Orca is installed
_ALONE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_alone.py")
_SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\s?\{")
# Orca 48 queues the events it hears by priority, a focus change before a
# text, caret or name change, each line ending with its place in the order
# of arrival; a source's name may hold a line break, so the counter can be
# on a later line than the word.
_QUEUE = re.compile(r"EVENT MANAGER: (Queued|Dequeued) ")
_COUNTER = re.compile(r"priority: -?\d+, counter: (\d+)\s*$")
_STARTED = "vvvvv START PRIORITY-"
_FINISHED = "^^^^^ FINISHED PRIORITY-"

_SPEECHD_CONF = """\
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "fr"
"""


# What Orca listens to, as the registry names the events, that a program must
# know of before it is used: it sends only the events somebody listens to.
_HEARD_EVENTS = {
    "Object:StateChanged:Focused",
    "Object:PropertyChange:AccessibleName",
    "Window:Activate:",
}


class Orca(Started):
    """Orca and its speech-dispatcher on `desktop`, their files in `work`;
    `spoken` fills as Orca speaks. Use as a context manager: it returns once
    Orca listens on the accessibility bus that `reader` reads (Orca 48 starts
    listening only after it has spoken of the focus it found), so that a
    program started then is heard from its first event on."""

    def __init__(self, desktop, reader, work, locale_env):
        self.desktop = desktop
        self.reader = reader
        self.work = work
        self.locale_env = dict(locale_env, LANG=locale_env.get("LC_ALL", "C"), LANGUAGE="fr")
        self.spoken = []  # every utterance so far, in order
        # Orca's event queue as its log shows it: the counters of the events
        # queued and taken, and the events begun and ended.
        self._queued = set()
        self._dequeued = set()
        self._begun = 0
        self._ended = 0
        self._queue_word = None
        self._lock = threading.Lock()
        self._master = None
        self._slave = None
        self._reader = None
        self._processes = []

    def _start(self):
        socket = self._start_speech_dispatcher()
        before = self.reader.registered_events()
        self._start_orca(socket)
        wait_until("Orca to listen on the accessibility bus", lambda: self._new_listener(before))

    def _new_listener(self, before):
        """A bus name that listens to every event of _HEARD_EVENTS and did
        not before Orca started; None while there is none."""
        heard = {}
        for name, event in self.reader.registered_events() - before:
            heard.setdefault(name, set()).add(event)
        return next((name for name, events in heard.items() if _HEARD_EVENTS <= events), None)

    def _start_speech_dispatcher(self):
        """Returns the socket it listens on."""
        conf = os.path.join(self.work, "speechd")
        os.makedirs(os.path.join(conf, "modules"), exist_ok=True)
        with open(os.path.join(conf, "speechd.conf"), "w", encoding="utf-8") as out:
            out.write(_SPEECHD_CONF)
        # The module's own settings: its defaults.
        open(os.path.join(conf, "modules", "espeak-ng.conf"), "w", encoding="utf-8").close()
        socket = os.path.join(self.work, "speechd.sock")
        self._processes.append(
            self.desktop.launch(
                [
                    "speech-dispatcher",
                    "--run-single",
                    "--timeout",
                    "0",
                    "--communication-method",
                    "unix_socket",
                    "--socket-path",
                    socket,
                    "--config-dir",
                    conf,
                    "--log-dir",
                    self.work,
                ],
                env=self.locale_env,
                log=os.path.join(self.work, "speech-dispatcher.log"),
            )
        )
        wait_until("speech-dispatcher's socket", lambda: os.path.exists(socket))
        return socket

    def _start_orca(self, socket):
        # The test keeps the terminal open too: with no one on it, reading it
        # would fail before Orca opens it.
        self._master, self._slave = pty.openpty()
        tty.setraw(self._slave)
        self._reader = threading.Thread(target=self._read_log, daemon=True)
        self._reader.start()
        prefs = os.path.join(self.work, "orca-preferences")
        os.makedirs(prefs, exist_ok=True)
        # Apart from any other Orca of the user (orca_alone.py says why).
        self._processes.append(
            self.desktop.launch(
                [
                    _PYTHON,
                    _ALONE,
                    shutil.which("orca") or "/usr/bin/orca",
                    "--user-prefs",
                    prefs,
                    "--debug-file",
                    os.ttyname(self._slave),
                ],
                env=dict(self.locale_env, SPEECHD_ADDRESS=f"unix_socket:{socket}"),
                log=os.path.join(self.work, "orca.log"),
            )
        )

    def _read_log(self):
        pending = b""
        with open(os.path.join(self.work, "orca-debug.log"), "wb") as copy:
            while True:
                try:
                    chunk = os.read(self._master, 65536)
                except OSError:  # Orca closed the terminal
                    break
                if not chunk:
                    break
                copy.write(chunk)
                pending += chunk
                *lines, pending = pending.split(b"\n")
                for line in lines:
                    text = line.decode("utf-8", "replace")
                    match = _SPOKEN.search(text)
                    with self._lock:
                        if match:
                            self.spoken.append(match.group(1))
                        self._follow_queue(text)

    def _follow_queue(self, line):
        word = _QUEUE.search(line)
        if word:
            self._queue_word = word.group(1)
        counter = _COUNTER.search(line)
        if counter and self._queue_word:
            chosen = self._queued if self._queue_word == "Queued" else self._dequeued
            chosen.add(int(counter.group(1)))
            self._queue_word = None
        self._begun += line.startswith(_STARTED)
        self._ended += line.startswith(_FINISHED)

    def idle(self):
        """Whether Orca has handled every event it queued. Orca 43 logs no
        counters and is always idle here: it takes the events in the order
        they came, so none overtakes another."""
        with self._lock:
            return self._queued <= self._dequeued and self._begun == self._ended

    def wait_idle(self, what):
        """Waits until Orca has handled every event it queued: else a focus
        change that comes next overtakes an older change of the program's
        (Orca 48 then takes, say, the caret set back in the entry that the
        last click emptied for a caret move in the entry just focused, and
        names no field)."""
        wait_until(f"Orca to handle the program's events before {what}", self.idle)

    def stop(self):
        for process in reversed(self._processes):
            end_process(process)
        self._processes = []
        if self._slave is not None:
            os.close(self._slave)  # the reader now sees the end
            self._slave = None
        if self._reader is not None:
            self._reader.join(5)
            self._reader = None
        if self._master is not None:
            os.close(self._master)
            self._master = None

    # --- what was spoken

    def mark(self):
        """The place in the utterances from which the next wait looks."""
        with self._lock:
            return len(self.spoken)

    def since(self, mark):
        with self._lock:
            return list(self.spoken[mark:])

    def wait_for(self, expected, mark, what):
        """Waits until each utterance of `expected` has been spoken after
        `mark`, in that order; fails with what was spoken instead. An
        utterance that Orca's releases word differently is a tuple of the
        texts that count, each in full."""

        def said(spoken, utterance):
            return spoken in utterance if isinstance(utterance, tuple) else spoken == utterance

        def heard():
            spoken = iter(self.since(mark))
            return all(any(said(s, e) for s in spoken) for e in expected)

        try:
            wait_until(f"Orca to say {expected!r} for {what}", heard)
        except Failure:
            raise Failure(
                f"for {what} Orca said {self.since(mark)!r}, expected {expected!r} " "among it"
            ) from None
