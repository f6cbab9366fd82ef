"""An X server of the run's own (Xvfb), with NumLock on, real key events (xdotool) and
screenshots (ImageMagick's import)."""

import os
import subprocess

from run_support import CannotJudge, tail

# The keypad's keys by keycode, as a person presses them: "xdotool key KP_1" presses NumLock
# around the key, which some emulators report as a key of its own.
KEYPAD_CODES = {"KP_0": "90", "KP_1": "87", "KP_2": "88", "KP_3": "89", "KP_4": "83", "KP_5": "84",
                "KP_6": "85", "KP_7": "79", "KP_8": "80", "KP_9": "81", "KP_Enter": "104"}
TOOLS = ["xvfb", "xdotool", "imagemagick", "numlockx"]


class XDisplay:
    def start(self, folder, env):
        read_end, write_end = os.pipe()
        log = os.path.join(folder, "xvfb.log")
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1200x24",
                                        "-nolisten", "tcp"], pass_fds=[write_end], env=env,
                                       stdout=subprocess.DEVNULL, stderr=open(log, "w"))
        os.close(write_end)
        with os.fdopen(read_end) as told:
            number = told.readline().strip()
        if not number:
            raise CannotJudge("Xvfb did not start: " + tail(log))
        self.env = dict(env, DISPLAY=":" + number)
        return self.env

    def numlock(self):
        """NumLock on, as for someone typing numbers on the keypad: the key pressed in the
        emulator's window, as a person does, since some emulators (Qt's) never learn of a
        NumLock set before they started."""
        status = lambda: subprocess.run(["numlockx", "status"], env=self.env, capture_output=True,
                                        text=True, timeout=20).stdout.split()
        if "on" not in status():
            self.key("Num_Lock")
        if "on" not in status():
            raise CannotJudge("NumLock did not go on")

    def processes(self):
        return [self.server]

    def program(self, path, folder):
        return path

    def launch(self, command, log):
        return subprocess.Popen(["sh", "-c", command], env=self.env, start_new_session=True,
                                stdin=subprocess.DEVNULL, stdout=open(log, "w"), stderr=subprocess.STDOUT)

    def xdotool(self, *arguments, check=True):
        try:
            done = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True,
                                  timeout=20)
        except subprocess.TimeoutExpired:
            raise CannotJudge(f"xdotool {' '.join(arguments[:2])} did not end in 20 s")
        if check and done.returncode != 0:
            raise CannotJudge(f"xdotool {' '.join(arguments[:2])} failed: {done.stderr.strip()}")
        return done.stdout

    def terminal_window(self):
        """The largest window shown that is not the screen itself: some emulators open a helper
        window first."""
        best = None
        for window in self.xdotool("search", "--onlyvisible", "--name", "", check=False).split():
            x, y, w, h = self.geometry(window)
            if (w, h) != (1920, 1200) and (best is None or w * h > best[0]):
                best = (w * h, window)
        self.window = best and best[1]
        return self.window

    def geometry(self, window=None):
        shell = self.xdotool("getwindowgeometry", "--shell", window or self.window, check=False)
        values = dict(line.split("=") for line in shell.split())
        return tuple(int(values.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def size(self, pixels_list, pause):
        command = []
        for w, h in pixels_list:
            command += ["windowsize", self.window, str(w), str(h), "sleep", str(pause)]
        self.xdotool(*command[:-2])

    def focus(self):
        self.xdotool("windowfocus", "--sync", self.window, check=False)

    def type(self, text):
        self.focus()
        self.xdotool("type", "--delay", "20", text)

    def key(self, name):
        self.focus()
        self.xdotool("key", KEYPAD_CODES.get(name, name))

    def shot(self):
        x, y, w, h = self.geometry()
        return subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, check=True, timeout=20).stdout
