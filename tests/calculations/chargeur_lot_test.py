#!/usr/bin/env python3
"""The batch driver's contract: its input, messages and exit status, run
on the built chargeur-lot, with the test locales (make-test-locales) for the
8-bit locale:

    chargeur_lot_test.py build/chargeur-lot build/tests/calculations/locales
"""
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile
import unittest

LOT = sys.argv.pop(1) if len(sys.argv) > 1 else "build/chargeur-lot"
LOCALES = sys.argv.pop(1) if len(sys.argv) > 1 else "build/tests/calculations/locales"


def run(stdin: bytes, *args, env_locale="C", **options):
    env = dict(os.environ, LC_ALL=env_locale)
    return subprocess.run(
        [LOT, *args], input=stdin, capture_output=True, env=env, timeout=60, **options
    )


def texts_in_answer_order():
    """The form's eleven texts as chargeur-lot names them: the keys of one answer."""
    keys = list(json.loads(run(b"calcul_i\n").stdout))
    assert keys[0] == "erreur", keys
    return keys[1:]


TEXTS = texts_in_answer_order()
KEYS = ["erreur", *TEXTS]
# Before any click each panel shows its own name.
START = dict({name: name for name in TEXTS}, Edit1="Nb ?", Edit3="Pour_1_Accus")
CONV = "'{}' n'est pas une valeur en virgule flottante correcte."
ZERO = "Division par zéro en virgule flottante."
OVER = "Débordement en virgule flottante."


def answers(stdin: bytes):
    p = run(stdin)
    assert p.returncode == 0, (p.returncode, p.stderr)
    lines = p.stdout.decode("utf-8").splitlines()
    out = []
    for line in lines:
        obj = json.loads(line)
        assert list(obj) == KEYS, list(obj)
        out.append(obj)
    return out


def sep(text: str, s: str) -> str:
    return text.replace(",", s)


class ClickSequences(unittest.TestCase):
    """The click sequences of the form, with both separators."""

    def each_separator(self):
        for s in (",", "."):
            with self.subTest(separateur=s):
                yield s

    def test_first_clicks_after_start(self):
        for s in self.each_separator():
            a = answers(f"separateur {s}\ncalcul\ncalcul_i\n".encode())
            self.assertEqual(a[0], dict(START, erreur=CONV.format("Nb ?"), Edit3=""))
            self.assertEqual(a[1], dict(START, erreur=CONV.format(""), Edit3=""))
            b = answers(f"separateur {s}\ncalcul_i\n".encode())
            self.assertEqual(b[0], dict(START, erreur=CONV.format("Pour_1_Accus")))

    def test_both_buttons(self):
        for s in self.each_separator():
            a = answers(
                f"separateur {s}\nedit1 4\ncalcul\nedit3 {sep('1,2', s)}\ncalcul_i\n".encode()
            )
            self.assertEqual(
                a[1],
                {
                    "erreur": None,
                    "Edit1": "4",
                    "Edit3": sep("1,2", s),
                    "Umax": sep("9,8", s),
                    "Umin": sep("8,6", s),
                    "Rmin": "550",
                    "Rmax": "650",
                    "Temps_Heure": "12",
                    "P_Rc": sep("1,816", s),
                    "Ic": "120",
                    "Rc": sep("10,80", s),
                    "TypePNP": "BD140",
                },
            )

    def test_zero_capacity_changes_nothing_and_the_next_one_computes(self):
        for s in self.each_separator():
            a = answers(
                f"separateur {s}\nedit1 4\ncalcul\nedit3 1\ncalcul_i\nedit3 0\ncalcul_i\n"
                f"edit3 {sep('2,5', s)}\ncalcul_i\n".encode()
            )
            self.assertEqual(a[2], dict(a[1], erreur=ZERO, Edit3="0"))
            self.assertEqual(
                (a[3]["erreur"], a[3]["P_Rc"], a[3]["Rc"]), (None, sep("2,7", s), sep("5,20", s))
            )

    def test_overflowing_cell_count_is_remembered(self):
        for s in self.each_separator():
            a = answers(
                f"separateur {s}\nedit1 4\ncalcul\nedit3 1\nedit1 {sep('1,55E306', s)}\ncalcul\n"
                "edit3 1\ncalcul_i\n".encode()
            )
            self.assertEqual(a[1]["erreur"], OVER)
            self.assertEqual((a[1]["Umax"], a[1]["Edit3"]), (sep("9,8", s), ""))
            self.assertEqual(a[2]["P_Rc"], sep("2,635E305", s))

    def test_the_other_separator_fails(self):
        a = answers(b"separateur ,\nedit1 0.5\ncalcul\nseparateur .\ncalcul\n")
        self.assertEqual(a[0]["erreur"], CONV.format("0.5"))
        self.assertEqual((a[1]["erreur"], a[1]["Umax"]), (None, "4.9"))


class Contract(unittest.TestCase):
    def test_start_separator_comes_from_the_locale(self):
        a = answers(b"edit1 0.5\ncalcul\n")
        self.assertEqual(a[0]["Umax"], "4.9")

    def test_entry_text_is_every_byte_after_the_first_space(self):
        a = answers(b"edit1  4 \ncalcul\nedit1\ncalcul\nedit3 a b\ncalcul_i\n")
        self.assertEqual((a[0]["erreur"], a[0]["Edit1"]), (None, " 4 "))
        self.assertEqual(a[1]["erreur"], CONV.format(""))
        self.assertEqual(a[2]["erreur"], CONV.format("a b"))

    def test_cr_before_lf_belongs_to_the_line(self):
        a = answers(b"edit1 4\r\ncalcul\n")
        self.assertEqual(a[0]["erreur"], CONV.format("4\r"))
        self.assertIn(b"\\u000d", run(b"edit1 4\r\ncalcul\n").stdout)

    def test_invalid_utf8_bytes_are_escaped(self):
        p = run(b'edit1 \xe9t\xc3\xa9\xff\xc0\xaf"\\\ncalcul\n')
        line = p.stdout.decode("utf-8")
        self.assertIn('"Edit1":"\\u00e9té\\u00ff\\u00c0\\u00af\\"\\\\"', line)

    def test_comments_empty_lines_and_a_last_line_without_lf(self):
        a = answers(b"# edit1 4\n\nedit1 8\ncalcul")
        self.assertEqual((len(a), a[0]["Rmax"]), (1, "1117"))

    def test_bad_lines(self):
        for line, quoted in [
            (b"bad", "«bad»"),
            (b"calcul ", "«calcul »"),
            (b"Calcul", "«Calcul»"),
            (b"separateur", "«separateur»"),
            (b"edit2 4", "«edit2 4»"),
            (b"edit1x", "«edit1x»"),
            (b" calcul", "« calcul»"),
            (b"calcul_i\r", "«calcul_i\\r»"),
        ]:
            with self.subTest(line=line):
                p = run(b"edit1 4\ncalcul\n" + line + b"\ncalcul\n")
                self.assertEqual(p.returncode, 2)
                self.assertEqual(len(p.stdout.splitlines()), 1, "nothing read after the bad line")
                self.assertEqual(
                    p.stderr.decode(), f"chargeur-lot : ligne 3 incorrecte : {quoted}\n"
                )

    def test_a_bad_line_cannot_drive_the_terminal(self):
        """Control characters, NUL, CR, DEL and bytes that are no UTF-8 are quoted visibly,
        and the message keeps its closing » and its newline."""
        for line, quoted in [
            (b"\x1b]0;TITRE\x07\x1b[2Jx", r"\x1b]0;TITRE\x07\x1b[2Jx"),
            (b"a\0b", r"a\x00b"),
            (b"x\ry", r"x\ry"),
            (b"t\tu", r"t\tu"),
            (b"del\x7f", r"del\x7f"),
            (b"csi\xc2\x9b2J", r"csi\xc2\x9b2J"),
            (b"\xff\xc0\xaf", r"\xff\xc0\xaf"),
            (b"z\xc3\xa9ro", "zéro"),
            (b"back\\x1b", r"back\\x1b"),
        ]:
            with self.subTest(line=line):
                p = run(b"edit1 4\ncalcul\n" + line + b"\n")
                self.assertEqual(p.returncode, 2)
                self.assertEqual(
                    p.stderr.decode(), f"chargeur-lot : ligne 3 incorrecte : «{quoted}»\n"
                )
                self.assertEqual(len(p.stdout.splitlines()), 1)

    def test_a_long_line_of_no_characters_is_quoted_by_its_first_80_bytes(self):
        p = run(b"\x80" * 200 + b"\n")
        self.assertEqual(
            p.stderr.decode(),
            "chargeur-lot : ligne 1 incorrecte : " "(200 octets) «" + r"\x80" * 80 + "»…\n",
        )

    def test_help_is_french_and_lists_the_texts_of_the_answers(self):
        p = run(b"", "--help")
        self.assertEqual((p.returncode, p.stderr), (0, b""))
        self.assertIn("séparateur décimal".encode(), p.stdout)
        self.assertIn(("  " + " ".join(TEXTS) + "\n").encode(), p.stdout)

    def test_the_form_has_its_two_entries_and_nine_panels(self):
        self.assertEqual(TEXTS[:2], ["Edit1", "Edit3"])
        self.assertEqual(len(TEXTS), 11)
        self.assertEqual(len(set(TEXTS)), 11)

    def test_a_wrong_argument_is_named(self):
        for args, named in [
            (["--bogus"], "argument inconnu « --bogus » (voir --help)"),
            (["--help", "x"], "argument en trop « x » après --help"),
            (["x", "--help"], "argument inconnu « x » (voir --help)"),
            (["--help", "--help"], "argument en trop « --help » après --help"),
            (["\x1b[2J\x1b]0;T\x07"], r"argument inconnu « \x1b[2J\x1b]0;T\x07 » (voir --help)"),
        ]:
            with self.subTest(args=args):
                p = run(b"edit1 4\ncalcul\n", *args)
                self.assertEqual(p.returncode, 2)
                self.assertEqual(p.stdout, b"", "no line is read")
                self.assertEqual(p.stderr.decode(), f"chargeur-lot : {named}\n")

    def test_a_long_bad_line_is_quoted_by_its_start_and_its_length(self):
        for start, size in [("x" * 81, 81), ("x" * 79 + "é" * 2_500_000, 5_000_079)]:
            with self.subTest(size=size):
                p = run(b"edit1 4\n" + start.encode() + b"\ncalcul\n")
                self.assertEqual(p.returncode, 2)
                quoted = start.encode()[: 79 if size > 81 else 80].decode()
                self.assertEqual(
                    p.stderr.decode(),
                    f"chargeur-lot : ligne 2 incorrecte : " f"({size} octets) «{quoted}»…\n",
                )

    def test_a_bad_line_of_80_bytes_is_quoted_whole(self):
        p = run(b"y" * 80 + b"\n")
        self.assertEqual(p.stderr.decode(), f"chargeur-lot : ligne 1 incorrecte : «{'y' * 80}»\n")


class OwnFailures(unittest.TestCase):
    """Output that cannot be written and input that cannot be read are failures."""

    CLICK = b"edit1 4\ncalcul\n"
    FULL = (
        "chargeur-lot : impossible d'écrire sur la sortie standard "
        "(plus de place sur le périphérique)\n"
    )
    CLOSED = "chargeur-lot : impossible d'écrire sur la sortie standard (flux fermé)\n"

    def run_to(self, target, stdin, *args):
        """chargeur-lot with its standard output on /dev/full or closed."""
        redirect = {"full": ">/dev/full", "closed": ">&-"}[target]
        env = dict(os.environ, LC_ALL="C")
        return subprocess.run(
            ["sh", "-c", f'exec "$0" "$@" {redirect}', LOT, *args],
            input=stdin,
            capture_output=True,
            env=env,
            timeout=60,
        )

    def test_an_answer_that_cannot_be_written(self):
        for target, message in [("full", self.FULL), ("closed", self.CLOSED)]:
            with self.subTest(target=target):
                p = self.run_to(target, self.CLICK + b"bad line\n")
                self.assertEqual(p.returncode, 1)
                self.assertEqual(p.stderr.decode(), message, "it stops at the first lost answer")

    def test_help_that_cannot_be_written(self):
        p = self.run_to("full", b"", "--help")
        self.assertEqual((p.returncode, p.stderr.decode()), (1, self.FULL))

    def test_no_answer_no_write_no_failure(self):
        p = self.run_to("full", b"edit1 4\n# nothing to answer\n")
        self.assertEqual((p.returncode, p.stderr), (0, b""))

    def test_input_that_cannot_be_read(self):
        directory = os.open("/", os.O_RDONLY)
        try:
            p = subprocess.run(
                [LOT],
                stdin=directory,
                capture_output=True,
                timeout=60,
                env=dict(os.environ, LC_ALL="C"),
            )
        finally:
            os.close(directory)
        self.assertEqual(p.returncode, 1)
        self.assertEqual(
            p.stderr.decode(),
            "chargeur-lot : impossible de lire l'entrée "
            "standard, ligne 1 (c'est un répertoire)\n",
        )

    def test_a_long_entry(self):
        a = answers(b"edit1 " + b"1" * 1_000_000 + b"\ncalcul\n")
        self.assertEqual(a[0]["erreur"], CONV.format("1" * 1_000_000))


class Separators(unittest.TestCase):
    def test_a_separator_that_would_be_read_as_part_of_a_number_is_refused(self):
        for sep, why in [
            (b"5", "un chiffre"),
            (b"0", "un chiffre"),
            (b"+", "un signe"),
            (b"-", "un signe"),
            (b"E", "une lettre d'exposant"),
            (b"e", "une lettre d'exposant"),
            (b" ", "une espace"),
            (b"\t", "un caractère de contrôle"),
            (b"\x7f", "un caractère de contrôle"),
            (b"\xc2\x85", "un caractère de contrôle"),
            (b"", "pas un seul caractère"),
            (b",,", "pas un seul caractère"),
            (b"\xae", "pas un caractère UTF-8"),
        ]:
            with self.subTest(separateur=sep):
                p = run(b"edit1 4\ncalcul\nseparateur " + sep + b"\ncalcul\n")
                self.assertEqual(p.returncode, 2)
                self.assertEqual(len(p.stdout.splitlines()), 1, "the answer before it stays")
                self.assertEqual(json.loads(p.stdout)["Umax"], "9.8")
                quoted = (
                    sep.decode("utf-8", "backslashreplace")
                    .replace("\t", r"\t")
                    .replace("\x7f", r"\x7f")
                    .replace("\x85", r"\xc2\x85")
                )
                self.assertEqual(
                    p.stderr.decode(),
                    f"chargeur-lot : ligne 3 incorrecte : "
                    f"«separateur {quoted}» ({why} ne peut pas être le séparateur "
                    "décimal)\n",
                )

    def test_any_other_character_separates_the_decimals(self):
        for sep in [",", ".", "/", "٫", "·"]:
            with self.subTest(separateur=sep):
                a = answers(f"separateur {sep}\nedit1 4\ncalcul\nedit1 0{sep}5\ncalcul\n".encode())
                self.assertEqual(
                    (a[0]["Umax"], a[1]["erreur"], a[1]["Umax"]), (f"9{sep}8", None, f"4{sep}9")
                )


class EightBitLocale(unittest.TestCase):
    """ps_AF in ISIRI-3342: its decimal separator is the byte 0xAE, U+066B "٫"."""

    def test_the_separator_is_the_character_its_byte_stands_for(self):
        # Under LeakSanitizer: glibc never frees its list of LOCPATH's directories.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan-locpath.supp")
        env = dict(
            os.environ,
            LOCPATH=LOCALES,
            LC_ALL="ps_AF.ISIRI-3342",
            LSAN_OPTIONS=f"print_suppressions=0:suppressions={suppressions}",
        )
        p = subprocess.run(
            [LOT],
            input="edit1 4\ncalcul\nedit1 0٫5\ncalcul\nedit1 0.5\ncalcul\n".encode(),
            capture_output=True,
            env=env,
            timeout=60,
        )
        self.assertEqual((p.returncode, p.stderr), (0, b""))
        a = [json.loads(line) for line in p.stdout.decode("utf-8").splitlines()]
        self.assertEqual([x["Umax"] for x in a], ["9٫8", "4٫9", "4٫9"])
        self.assertEqual([x["erreur"] for x in a], [None, None, CONV.format("0.5")])
        self.assertIn("9٫8".encode(), p.stdout, "written as UTF-8, not escaped")


def lines_of(output: bytes):
    """The output as JSON answers; fails unless it is whole lines."""
    cut = output.rsplit(b"\n", 1)[-1]
    assert not cut, f"a last line cut after {len(cut)} bytes"
    return [json.loads(line) for line in output.splitlines()]


class Signals(unittest.TestCase):
    """SIGTERM, SIGINT and SIGHUP end the run with the signal's status, the line
    being written finished first."""

    LONG = b"edit1 " + b"1" * 1_000_000 + b"\n" + b"calcul\n" * 40

    def start(self, stdin, **options):
        # Unbuffered: what the test reads is all that was written.
        p = subprocess.Popen(
            [LOT],
            stdin=stdin,
            stdout=subprocess.PIPE,
            bufsize=0,
            stderr=subprocess.PIPE,
            env=dict(os.environ, LC_ALL="C"),
            **options,
        )
        self.addCleanup(p.__exit__, None, None, None)
        return p

    def test_a_signal_while_a_long_answer_is_written(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name), tempfile.TemporaryFile() as stdin:
                stdin.write(self.LONG)
                stdin.seek(0)
                p = self.start(stdin)
                # The start of an answer of two megabytes is read: the rest waits in the pipe.
                start = p.stdout.read(1_000_000)
                p.send_signal(number)
                rest, error = p.stdout.read(), p.stderr.read()
                p.wait(timeout=120)
                self.assertEqual(p.returncode, -number)
                self.assertEqual(error, b"")
                answers_ = lines_of(start + rest)
                self.assertGreaterEqual(len(answers_), 1)
                self.assertLess(len(answers_), 40, "it stopped early")
                self.assertEqual(answers_[-1]["Edit1"], "1" * 1_000_000)

    def test_a_signal_while_waiting_for_input(self):
        p = self.start(subprocess.PIPE)
        p.stdin.write(b"edit1 4\ncalcul\n")
        p.stdin.flush()
        first = p.stdout.readline()
        p.send_signal(signal.SIGTERM)
        rest, error = p.stdout.read(), p.stderr.read()
        p.wait(timeout=120)
        self.assertEqual((p.returncode, error), (-signal.SIGTERM, b""))
        self.assertEqual([a["Umax"] for a in lines_of(first + rest)], ["9.8"])

    def test_a_signal_ignored_at_start_stays_ignored(self):
        p = self.start(
            subprocess.PIPE, preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN)
        )
        p.stdin.write(b"edit1 4\ncalcul\n")
        p.stdin.flush()
        first = p.stdout.readline()
        p.send_signal(signal.SIGHUP)
        p.stdin.write(b"calcul\n")
        p.stdin.close()
        rest, error = p.stdout.read(), p.stderr.read()
        p.wait(timeout=120)
        self.assertEqual((p.returncode, error), (0, b""))
        self.assertEqual(len(lines_of(first + rest)), 2)


class ClosedAndLimitedOutput(unittest.TestCase):
    """A reader that goes away and a file-size limit are failures of status 1,
    with a message and whole lines."""

    def test_a_reader_that_stops_reading(self):
        p = subprocess.Popen(
            [LOT],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            env=dict(os.environ, LC_ALL="C"),
        )
        self.addCleanup(p.__exit__, None, None, None)
        p.stdin.write(b"edit1 4\ncalcul\n")
        p.stdin.flush()
        self.assertEqual(json.loads(p.stdout.readline())["Umax"], "9.8")
        p.stdout.close()
        error = p.communicate(b"calcul\n" * 1000, timeout=120)[1]
        self.assertEqual(p.returncode, 1)
        self.assertEqual(
            error.decode(),
            "chargeur-lot : impossible d'écrire sur la sortie "
            "standard (tube fermé par le lecteur)\n",
        )

    def test_a_file_size_limit(self):
        limit = 1024
        with tempfile.TemporaryFile() as out:
            p = subprocess.run(
                [LOT],
                input=b"edit1 4\ncalcul\n" * 20,
                stdout=out,
                stderr=subprocess.PIPE,
                env=dict(os.environ, LC_ALL="C"),
                timeout=60,
                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit)),
            )
            out.seek(0)
            written = out.read()
        self.assertEqual(p.returncode, 1)
        self.assertEqual(
            p.stderr.decode(),
            "chargeur-lot : impossible d'écrire sur la sortie " "standard (fichier trop grand)\n",
        )
        line = len(written.splitlines()[0]) + 1
        self.assertEqual(len(lines_of(written)), limit // line, "every whole line that fits")


class MemoryExhaustion(unittest.TestCase):
    """A line or an answer that does not fit in memory is a failure of status 1
    that names its line, the answers before it kept: never the end of the input."""

    LIMIT = 200 * 1024 * 1024

    def run_limited(self, script, limit):
        """chargeur-lot under an address-space limit, fed by a shell script."""

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        return subprocess.run(
            ["sh", "-c", script + ' | exec "$0"', LOT],
            capture_output=True,
            env=dict(os.environ, LC_ALL="C"),
            timeout=300,
            preexec_fn=limited,
        )

    def setUp(self):
        # Under an emulator (a wrapper script starts it) or a sanitizer the limit is
        # the runtime's, whose use of address space is not the program's.
        with open(LOT, "rb") as program:
            if program.read(2) == b"#!":
                self.skipTest("chargeur-lot runs under an emulator")
        p = self.run_limited("printf 'edit1 4\\ncalcul\\n'", self.LIMIT)
        if p.returncode != 0:
            self.skipTest(f"chargeur-lot does not start within {self.LIMIT} bytes of address space")

    def test_a_line_too_long_to_read(self):
        p = self.run_limited(
            "{ printf 'calcul\\n'; head -c 300000000 /dev/zero | tr '\\0' x; "
            "printf '\\ncalcul\\n'; }",
            self.LIMIT,
        )
        self.assertEqual(p.returncode, 1)
        self.assertRegex(
            p.stderr.decode(),
            r"^chargeur-lot : impossible de lire l'entrée "
            r"standard, ligne 2 \(mémoire épuisée après \d+ octets de la ligne\)\n$",
        )
        self.assertEqual(len(lines_of(p.stdout)), 1, "the answer before it stays")

    def test_an_answer_too_large_for_memory(self):
        # The line fits; the answer (the entry, quoted twice, as JSON) does not.
        p = self.run_limited(
            "{ printf 'calcul\\nedit1 '; head -c 60000000 /dev/zero | tr '\\0' 1; "
            "printf '\\ncalcul\\ncalcul\\n'; }",
            4 * self.LIMIT // 5 + 60_000_000,
        )
        self.assertEqual(p.returncode, 1)
        self.assertEqual(
            p.stderr.decode(),
            "chargeur-lot : mémoire épuisée en répondant à la "
            "ligne 3 : la réponse n'est pas écrite\n",
        )
        self.assertEqual(len(lines_of(p.stdout)), 1)


if __name__ == "__main__":
    unittest.main(verbosity=1)
