"""An ssh server of the run's own on the loopback address, with keys of its own, so that ssh and
mosh reach this machine as people reach a calculator on a server. It runs while its run does."""

import os
import pwd
import socket
import subprocess

from run_support import CannotJudge, MARKER, tail, wait_for

SSHD = "/usr/sbin/sshd"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start(folder, env):
    """Starts sshd and writes the client's configuration, whose host `far` is this machine;
    returns the server's process and the configuration's path."""
    if not os.access(SSHD, os.X_OK):
        raise CannotJudge("no ssh server (openssh-server) to reach")
    keys = os.path.join(folder, "ssh")
    os.makedirs(keys)
    for name in ("host", "client"):
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(keys, name)],
                       check=True, capture_output=True)
    os.rename(os.path.join(keys, "client.pub"), os.path.join(keys, "authorized_keys"))
    if os.geteuid() == 0:
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)  # its privilege separation's folder
    port = free_port()
    log = os.path.join(folder, "sshd.log")
    server = subprocess.Popen(
        [SSHD, "-D", "-e", "-f", "/dev/null", "-p", str(port), "-h", os.path.join(keys, "host"),
         "-o", "ListenAddress=127.0.0.1", "-o", "PidFile=none", "-o", "UsePAM=no",
         "-o", "StrictModes=no", "-o", "AuthorizedKeysFile=" + os.path.join(keys, "authorized_keys"),
         "-o", "PermitRootLogin=prohibit-password", "-o", f"AcceptEnv=LANG LC_* {MARKER}"],
        env=env, stdin=subprocess.DEVNULL, stdout=open(log, "w"), stderr=subprocess.STDOUT)
    config = os.path.join(keys, "config")
    with open(config, "w") as f:
        f.write(f"Host far\n  HostName 127.0.0.1\n  Port {port}\n  User {pwd.getpwuid(os.geteuid()).pw_name}\n"
                f"  IdentityFile {os.path.join(keys, 'client')}\n  IdentitiesOnly yes\n  BatchMode yes\n"
                f"  StrictHostKeyChecking no\n  UserKnownHostsFile {os.path.join(keys, 'known_hosts')}\n"
                f"  LogLevel ERROR\n  SendEnv LANG {MARKER}\n")
    def answers():
        if server.poll() is not None:
            raise CannotJudge(f"sshd ended at its start (status {server.returncode}): {tail(log)}")
        return subprocess.run(["ssh", "-F", config, "far", "true"], env=env, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=20).returncode == 0
    if not wait_for(answers, 20, 0.1):
        raise CannotJudge("the run's own ssh server let no one in: " + tail(log))
    return server, config
