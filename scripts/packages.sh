# Debian 12 packages, by what they are for. Sourced by the set-up scripts.
BUILD_PACKAGES="cmake g++ ninja-build pkg-config qt6-base-dev qt6-svg-dev libxcb1-dev libsdl2-mixer-dev libgtest-dev libcli11-dev nlohmann-json3-dev libcups2-dev libfontconfig-dev"
# What making the Debian package needs beyond the build: cpack finds the programs' library
# dependencies with dpkg-shlibdeps, and the programs among the files with file.
PACKAGE_PACKAGES="dpkg-dev file"
# What the programs use at run time: the General MIDI soundfont for the tune, the desktop's
# sound theme for alerts and the default sound, metric-compatible fonts for the classic faces.
RUN_PACKAGES="timgm6mb-soundfont sound-theme-freedesktop fonts-liberation2"
# What the end-to-end tests drive the programs with; the print server, its PDF printer and
# poppler read printouts back; a private session bus and Python's GLib bindings stand in for a
# desktop's status-notifier tray, and sway with Qt's Wayland plugin for a Wayland session's;
# lintian checks the package; remind and khal are the command line's peers in its benchmark
# and calendar test; strace traces the editor's writes;
# clang-format and clang-tidy check the code.
TEST_PACKAGES="$PACKAGE_PACKAGES lintian xvfb xauth xdotool imagemagick x11-utils icewm poppler-utils sox faketime desktop-file-utils libbenchmark-dev python3-icalendar python3-dateutil remind khal cups-daemon cups-client printer-driver-cups-pdf clang libclang-rt-14-dev clang-format clang-tidy dbus-daemon python3-gi strace sway qt6-wayland"
