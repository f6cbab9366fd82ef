"""A headless Wayland compositor of the run's own (sway's headless backend), keys through the
virtual keyboard (wtype) and screenshots (grim). sway will not run as root, so as root the
compositor, the emulator and so the calculator run as a user of the tests' own."""

import json
import os
import pwd
import shutil
import subprocess
import time

from run_support import CannotJudge, tail, wait_for

USER = "liczydlak-tests"
TOOLS = ["sway", "wtype", "grim"]
SWAY_CONFIG = """output HEADLESS-1 resolution 1920x1200
default_border none
floating_minimum_size 1 x 1
floating_maximum_size -1 x -1
for_window [app_id=".*"] floating enable
"""


def tests_user():
    """The user's ids, made once as a system user with no home and no login."""
    try:
        entry = pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", USER], check=True, capture_output=True)
        entry = pwd.getpwnam(USER)
    return entry.pw_uid, entry.pw_gid


class WaylandDisplay:
    def start(self, folder, env):
        self.folder = folder
        self.as_user = []
        if os.geteuid() == 0:
            uid, gid = tests_user()
            self.as_user = ["setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups", "--"]
            for root, dirs, files in os.walk(folder):
                for name in [root] + [os.path.join(root, f) for f in dirs + files]:
                    os.lchown(name, uid, gid)
            os.chown(env["XDG_RUNTIME_DIR"], uid, gid)
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        config = os.path.join(folder, "sway.cfg")
        with open(config, "w") as f:
            f.write(SWAY_CONFIG)
        self.env = dict(env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        log = os.path.join(folder, "sway.log")
        self.server = subprocess.Popen(self.as_user + ["sway", "-c", config], env=self.env, cwd=folder,
                                       start_new_session=True, stdin=subprocess.DEVNULL,
                                       stdout=open(log, "w"), stderr=subprocess.STDOUT)
        runtime = env["XDG_RUNTIME_DIR"]
        def ready():
            if self.server.poll() is not None:
                raise CannotJudge(f"sway ended at its start (status {self.server.returncode}): {tail(log)}")
            names = os.listdir(runtime)
            sockets = [n for n in names if n.startswith("sway-ipc.")]
            displays = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            return sockets and displays and (sockets[0], displays[0])
        found = wait_for(ready, 20, 0.1)
        if not found:
            raise CannotJudge("sway made no Wayland display in 20 s: " + tail(log))
        self.env.update(SWAYSOCK=os.path.join(runtime, found[0]), WAYLAND_DISPLAY=found[1])
        return self.env

    def processes(self):
        return [self.server]

    def program(self, path, folder):
        """A copy of the calculator in the run's folder, which start() hands to the compositor's
        user with the rest of the folder."""
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copy2(path, copy)
        return copy

    def launch(self, command, log):
        return subprocess.Popen(self.as_user + ["sh", "-c", command], env=self.env, cwd=self.folder,
                                start_new_session=True, stdin=subprocess.DEVNULL, stdout=open(log, "w"),
                                stderr=subprocess.STDOUT)

    def run(self, *command):
        try:
            done = subprocess.run(self.as_user + list(command), env=self.env, capture_output=True,
                                  text=True, timeout=20)
        except subprocess.TimeoutExpired:
            raise CannotJudge(f"{command[0]} did not end in 20 s")
        if done.returncode != 0:
            raise CannotJudge(f"{' '.join(command[:2])} failed: {done.stderr.strip()}")
        return done.stdout

    def terminal_window(self):
        def views(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from views(child)
        tree = json.loads(self.run("swaymsg", "-t", "get_tree"))
        found = [n for n in views(tree) if n.get("app_id") and n.get("pid")]
        self.window = found and found[0]["id"]
        return self.window

    def geometry(self):
        tree = json.loads(self.run("swaymsg", "-t", "get_tree"))
        stack = [tree]
        while stack:
            node = stack.pop()
            if node.get("id") == self.window:
                r = node["rect"]
                return r["x"], r["y"], r["width"], r["height"]
            stack += node.get("nodes", []) + node.get("floating_nodes", [])
        raise CannotJudge("the emulator's window went away")

    def size(self, pixels_list, pause):
        for i, (w, h) in enumerate(pixels_list):
            if i:
                time.sleep(pause)  # a drag's pace, as xdotool keeps it between sizes
            self.run("swaymsg", f"[con_id={self.window}] resize set width {w} px height {h} px")

    def focus(self):
        pass  # the compositor gives the only window the keyboard

    def numlock(self):
        pass  # wtype's keyboard has a key of its own for each keypad digit, whatever NumLock is

    # Each wtype is a new virtual keyboard, whose keymap reaches the emulator through the
    # compositor after the keyboard appears: keys pressed before it lands are lost, so wtype
    # waits its own moment first.
    WTYPE = ["wtype", "-s", "150", "-d", "20"]

    def type(self, text):
        self.run(*self.WTYPE, text)

    def key(self, name):
        *modifiers, key = name.split("+")
        command = list(self.WTYPE)
        for modifier in modifiers:
            command += ["-M", modifier]
        command += ["-k", key]
        for modifier in modifiers:
            command += ["-m", modifier]
        self.run(*command)

    def shot(self):
        x, y, w, h = self.geometry()
        done = subprocess.run(self.as_user + ["grim", "-t", "ppm", "-g", f"{x},{y} {w}x{h}", "-"],
                              env=self.env, capture_output=True, timeout=20)
        if done.returncode != 0:
            raise CannotJudge("grim took no screenshot: " + done.stderr.decode(errors="replace").strip())
        return done.stdout
