"""karnova simplify --json over hostile bytes: every line must be strict UTF-8
and strict JSON, and every question must come back byte for byte.

    json_lines_are_strict.py KARNOVA
"""
import base64
import json
import subprocess
import sys

# One question per line (no LF inside; a CR at the end is dropped by karnova).
QUESTIONS = [
    b"A\xff*B+A",                        # stray byte in a name
    b"a\xffb*a\xffb",                    # stray byte in the result too
    b"\x00",                             # NUL
    b"A\x00B+C",
    b"\x01\x02\x1b\x1f\x7f*A",           # control bytes
    b"\xc0\xaf+A",                       # overlong '/'
    b"\xe0\x80\xaf",                     # overlong, three bytes
    b"\xed\xa0\x80*B",                   # UTF-16 surrogate
    b"\xf4\x90\x80\x80",                 # above U+10FFFF
    b"\xf8\x88\x80\x80\x80",             # five-byte form
    b"\xe6\x95",                         # cut-off sequence
    b"A*\xe6\x95",                       # cut-off at the end of the line
    b"\x80\xbf",                         # continuation bytes alone
    b"\xf0\x9f\x98*\xf0\x9f\x41",          # cut-off four-byte sequences
    b"\xe1\x80\xe2\xf0\x91\x92\xf1\xbf\x41", # several ill-formed sequences in a row
    b"A+\xff+",                          # refused, the stray byte in the report
    b"\xfe\xff" * 3000,                  # long
    b"\"\\/\b\f\t",                      # JSON's own escapes
    # well-formed UTF-8 passes unchanged
    "變數*甲+變數*!甲".encode(),
    "\U0001F600*A+\U0001F600*!A".encode(),
    "\u2028*\u2029".encode(),           # JavaScript's line ends
    "\ufffd*A".encode(),                # a real U+FFFD
    "é+!é".encode(),
    b"A+",                               # refused, well-formed
]


def check_line(question, raw):
    text = raw.decode("utf-8", errors="strict")  # raises on anything but UTF-8
    obj = json.loads(text, parse_constant=lambda c: sys.exit(f"non-JSON constant {c}"))
    assert set(obj) <= {"question", "question_base64", "result", "result_base64", "error", "error_base64",
                        "line"}, obj
    try:
        as_text = question.decode("utf-8")
    except UnicodeDecodeError:
        as_text = None
    if as_text is not None:
        assert obj["question"] == as_text, (question, obj)
        assert "question_base64" not in obj, obj
    else:
        assert base64.b64decode(obj["question_base64"], validate=True) == question, (question, obj)
        # one U+FFFD per ill-formed sequence, as Python's decoder (Unicode's practice)
        assert obj["question"] == question.decode("utf-8", errors="replace"), (question, obj)
    for member in ("result", "error"):
        if member + "_base64" in obj:
            exact = base64.b64decode(obj[member + "_base64"], validate=True)
            assert exact.decode("utf-8", errors="replace") == obj[member], obj
            assert exact != obj[member].encode(), obj


def main():
    karnova = sys.argv[1]
    run = subprocess.run([karnova, "simplify", "--json"], input=b"\n".join(QUESTIONS) + b"\n",
                         stdout=subprocess.PIPE, check=False)
    lines = run.stdout.split(b"\n")
    assert lines[-1] == b"", "the output must end with a line end"
    lines = lines[:-1]
    assert len(lines) == len(QUESTIONS), (len(lines), len(QUESTIONS))
    for question, raw in zip(QUESTIONS, lines):
        check_line(question, raw)

    # one question as an argument takes the same path
    for question in (b"A\xff*B+A", b"A+\xff+", "變數".encode()):
        one = subprocess.run([karnova, "simplify", "--json", question], stdout=subprocess.PIPE, check=False)
        assert one.stdout.endswith(b"\n") and one.stdout.count(b"\n") == 1, one.stdout
        check_line(question, one.stdout[:-1])
    print(f"{len(QUESTIONS) + 3} questions, every line strict UTF-8 JSON")


if __name__ == "__main__":
    main()
