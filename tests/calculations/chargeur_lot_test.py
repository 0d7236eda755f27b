#!/usr/bin/env python3
"""The batch driver's contract: its input, messages and exit status, run
on the built chargeur-lot:

    chargeur_lot_test.py build/chargeur-lot
"""
import json
import os
import subprocess
import sys
import unittest

LOT = sys.argv.pop(1) if len(sys.argv) > 1 else "build/chargeur-lot"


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
        for line in [
            b"bad",
            b"calcul ",
            b"Calcul",
            b"separateur",
            b"separateur ",
            b"separateur ,,",
            b"edit2 4",
            b"edit1x",
            b" calcul",
            b"calcul_i\r",
        ]:
            with self.subTest(line=line):
                p = run(b"edit1 4\ncalcul\n" + line + b"\ncalcul\n")
                self.assertEqual(p.returncode, 2)
                self.assertEqual(len(p.stdout.splitlines()), 1, "nothing read after the bad line")
                self.assertIn(b"ligne 3", p.stderr)
                self.assertIn(line, p.stderr)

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


if __name__ == "__main__":
    unittest.main(verbosity=1)
