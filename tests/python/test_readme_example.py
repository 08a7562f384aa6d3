"""The README's Python example, run as a user runs it: the code block after
<!-- file: limits.py --> prints exactly the block that follows it."""

import os
import re
import subprocess
import sys


def readme_blocks():
    """The fenced blocks of the README, each with the name given to it by a
    <!-- file: NAME --> line right before it (or None)."""
    with open(os.environ["FCSENS_README"]) as readme:
        text = readme.read()
    pattern = re.compile(r"(?:<!-- file: (\S+) -->\n)?```[a-z]*\n(.*?)```\n", re.S)
    return [(m[1], m[2]) for m in pattern.finditer(text)]


def test_the_python_example_prints_what_the_readme_shows(tmp_path):
    blocks = readme_blocks()
    names = [name for name, _ in blocks]
    assert "limits.py" in names
    at = names.index("limits.py")
    code, shown = blocks[at][1], blocks[at + 1][1]
    script = tmp_path / "limits.py"
    script.write_text(code)
    completed = subprocess.run([sys.executable, str(script)], cwd=tmp_path,
                               stdin=subprocess.DEVNULL, capture_output=True, text=True)
    assert completed.returncode == 0, completed.stderr
    assert completed.stdout == shown
