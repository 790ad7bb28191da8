#!/usr/bin/env python3
# check.py CLIENT [sway options...]: a private headless sway with outputs of
# 1920x1080 at scale 1, 2560x1440 at scale 2 and 1280x720 at scale SCALE3
# (default 1.5), the minimal client on them (a full-screen window per output;
# the one on HEADLESS-1 changes colour every 1.5 s, the others repaint every
# 16 ms), and a screenshot of HEADLESS-1 (grim -o) every 0.2 s for 30 s.
# Counts the screenshots that do not show the colour the client painted more
# than 0.5 s before. Run as root: sway and the client run as the ordinary user
# the tests use (glimmora-wayland).
import os, pwd, shutil, subprocess, sys, tempfile, time

client_program = os.path.abspath(sys.argv[1])
options = sys.argv[2:]
user = pwd.getpwnam("glimmora-wayland")


def as_user():
    os.setgid(user.pw_gid)
    os.setuid(user.pw_uid)


folder = tempfile.mkdtemp(prefix="sway-scan-out-")
os.chmod(folder, 0o755)
runtime = folder + "/runtime"
os.mkdir(runtime, 0o700)
os.chown(runtime, user.pw_uid, user.pw_gid)
state = runtime + "/state"
config = folder + "/sway.conf"
with open(config, "w") as out:
    out.write("xwayland disable\n"
              "seat * hide_cursor 100\n"
              "output HEADLESS-1 resolution 1920x1080 position 0 0 scale 1\n"
              "output HEADLESS-2 resolution 2560x1440 position 1920 0 scale 2\n"
              "output HEADLESS-3 resolution 1280x720 position 4480 0 scale "
              + os.environ.get("SCALE3", "1.5") + "\n")
env = ["env", "-i", "PATH=/usr/bin:/bin", "HOME=" + folder, "XDG_RUNTIME_DIR=" + runtime]
sway = subprocess.Popen(env + ["WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                               "WLR_RENDERER=pixman", "WLR_HEADLESS_OUTPUTS=3",
                               "sway", "-c", config] + options,
                        stderr=open(folder + "/sway.log", "w"), preexec_fn=as_user)


def socket():
    names = [n for n in os.listdir(runtime) if n.startswith("wayland-") and not n.endswith(".lock")]
    return names[0] if names else None


while socket() is None:
    time.sleep(0.1)
client_env = env + ["WAYLAND_DISPLAY=" + socket(), "QT_QPA_PLATFORM=wayland"]
client = subprocess.Popen(client_env + [client_program, state], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, preexec_fn=as_user)
names = {(255, 0, 0): "#ff0000", (0, 255, 0): "#00ff00", (0, 0, 255): "#0000ff",
         (255, 255, 0): "#ffff00"}
shots = stale = 0
longest = 0.0
stale_since = None
try:
    time.sleep(3)
    end = time.monotonic() + 30
    while time.monotonic() < end:
        shot = runtime + "/shot.ppm"
        subprocess.run(client_env + ["grim", "-t", "ppm", "-o", "HEADLESS-1", shot],
                       preexec_fn=as_user)
        now = time.monotonic()
        painted = open(state).read().split() if os.path.exists(state) else []
        header, size, depth, pixels = open(shot, "rb").read().split(b"\n", 3)
        width, height = map(int, size.split())
        at = ((height // 2) * width + width // 2) * 3
        pixel = tuple(pixels[at:at + 3])
        seen = names.get(pixel, str(pixel))
        if len(painted) == 2 and now - float(painted[0]) > 0.5:
            shots += 1
            if seen != painted[1]:
                stale += 1
                if stale <= 3:
                    print(f"  {now - float(painted[0]):.2f} s after {painted[1]} was painted: {seen}")
                stale_since = stale_since or float(painted[0])
                longest = max(longest, now - stale_since)
            else:
                stale_since = None
        time.sleep(0.2)
finally:
    client.kill()
    sway.kill()
    sway.wait()
version = subprocess.run(["sway", "--version"], capture_output=True, text=True).stdout.strip()
print(f"{version} {' '.join(options) or '(default)'}, HEADLESS-3 at scale "
      f"{os.environ.get('SCALE3', '1.5')}: {stale} of {shots} screenshots of HEADLESS-1 stale, "
      f"longest {longest:.1f} s")
shutil.rmtree(folder, ignore_errors=True)
