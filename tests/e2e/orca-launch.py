#!/usr/bin/python3
"""Debian's Orca for the end-to-end tests, as /usr/bin/orca starts it.

Run as
    orca-launch.py ORCA-ARGUMENTS...
with Debian's own Python. /usr/bin/orca refuses to start while another Orca
of the same user runs anywhere on the machine, and names itself "orca" for
that check; the tests run one Orca a display, side by side with each other
and with whatever the machine's user runs. Its debug log is written in
blocks, so that the last lines may wait for more. This runs /usr/bin/orca's
own main() with that check and that renaming left out and with the debug
log written line by line, and changes nothing else.
"""

import builtins
import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("orca_command", "/usr/bin/orca")
spec = importlib.util.spec_from_loader(loader.name, loader)
command = importlib.util.module_from_spec(spec)
loader.exec_module(command)
command.otherOrcas = lambda: []
command.setProcessName = lambda name: False
command.open = lambda path, mode="r": builtins.open(path, mode, buffering=1)
sys.argv = ["orca"] + sys.argv[1:]
sys.exit(command.main())
