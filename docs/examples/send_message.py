#!/usr/bin/env python3
"""Sends one log message to the Ostrolog console over the local message channel.

Standard library only; see docs/local-message-channel.md for the protocol.

    send_message.py [--title TEXT] [--app NAME] [--level N] [--data TEXT]
                    [--class CLASS] [--window NAME]

Exit status: 0 when the console answered TRUE, 1 when it answered FALSE,
2 when no console was found or it did not answer, and for a wrong command line
(also a text that cannot be sent as UTF-8, such as bytes that are not UTF-8 in
an argument).
"""

import argparse
import datetime
import os
import pwd
import socket
import stat
import struct
import sys
import uuid

WINDOW_CLASS = "TZRKLogHelperWindow"
WINDOW_NAME = "ZRKLogHelper"
SUBTYPE_STRING = uuid.UUID("{D3F85E8A-2834-45CF-B42C-15DB0EFE6027}")
MT_DATA_MESSAGE = 1
LEVEL_INFORMATION = 500

FRAME_MARKER = b"OLPK"
MAX_PACKET_SIZE = 64 * 1024 * 1024
ANSWER_FALSE, ANSWER_TRUE = 0, 1


# --- the message encoding -------------------------------------------------

def day_count(moment):
    """Local date and time as days since 30 December 1899."""
    delta = moment - datetime.datetime(1899, 12, 30)
    return delta.days + (delta.seconds + delta.microseconds / 1e6) / 86400.0


def user_name():
    try:
        name = pwd.getpwuid(os.geteuid()).pw_name
    except KeyError:
        return "(Unknown)"
    return name if 0 < len(name) < 63 else "(Unknown)"


def counted(data):
    return struct.pack("<i", len(data)) + data


class UsageError(Exception):
    """A command-line value that cannot be sent."""


def utf8(option, text):
    """The text as UTF-8; an argument that holds bytes that were not UTF-8
    (Python keeps them as lone surrogates) cannot be sent."""
    try:
        return text.encode("utf-8")
    except UnicodeEncodeError:
        raise UsageError("%s: the text is not valid UTF-8" % option) from None


def encode_message(title, app, level, data, session="Root"):
    """data is bytes; title and app are text given on the command line."""
    now = day_count(datetime.datetime.now())
    out = bytearray(b"ZRKL")
    out += struct.pack("<BB", 1, MT_DATA_MESSAGE)          # version, message type
    out += SUBTYPE_STRING.bytes_le                          # subtype GUID as in memory
    out += struct.pack("<II", os.getpid(), 0)               # process id, thread id
    out += struct.pack("<dd", now, now)                     # sent, received (day counts)
    out += struct.pack("<II", 0, level)                     # background colour, level
    # Names from the system are sent as well as they can be.
    for text in (session, socket.gethostname().split(".")[0][:15], user_name()):
        out += counted(text.encode("utf-8", "replace"))
    out += counted(utf8("--app", app))
    out += counted(utf8("--title", title))
    out += counted(data)
    return bytes(out)


# --- finding the window ---------------------------------------------------

def runtime_folder():
    xdg = os.environ.get("XDG_RUNTIME_DIR", "")
    if xdg.startswith("/"):
        return os.path.join(xdg.rstrip("/") or "/", "ostrolog")
    return "/tmp/ostrolog-%d" % os.geteuid()


def folder_is_private(folder):
    try:
        st = os.lstat(folder)
    except OSError:
        return False
    return (stat.S_ISDIR(st.st_mode) and st.st_uid == os.geteuid()
            and st.st_mode & 0o077 == 0)


def same_name(a, b):
    """Names match without regard to the case of ASCII letters."""
    fold = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")
    return a.translate(fold) == b.translate(fold)


def list_windows(folder):
    """(registered, socket path, class, name, pid) of each description, newest first."""
    found = []
    for entry in os.listdir(folder):
        if not entry.endswith(".window"):
            continue
        try:
            with open(os.path.join(folder, entry), "rb") as f:
                fields = f.read(65536).split(b"\0")
            magic, version, cls, name, pid, registered, rest = fields
            if magic != b"OSTROLOG-WINDOW" or version != b"1" or rest != b"":
                continue
            found.append((int(registered), os.path.join(folder, entry[:-7] + ".sock"),
                          cls.decode("utf-8"), name.decode("utf-8"), int(pid)))
        except (OSError, ValueError):
            continue
    found.sort(key=lambda w: (-w[0], w[1]))
    return found


def connect_window(window_class, window_name):
    """A connected socket to the newest live matching window, or None."""
    folder = runtime_folder()
    if not folder_is_private(folder):
        return None
    for _, path, cls, name, _ in list_windows(folder):
        if window_class and not same_name(cls, window_class):
            continue
        if window_name and not same_name(name, window_name):
            continue
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            sock.connect(path)
        except OSError:
            sock.close()
            continue  # a dead window's leftovers; the console removes them
        creds = sock.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
        _, uid, _ = struct.unpack("3i", creds)
        if uid != os.geteuid():
            sock.close()
            return None
        return sock
    return None


# --- sending ----------------------------------------------------------------

def send_packet(sock, payload):
    """Sends one frame and returns True/False as answered, None when refused or lost."""
    if len(payload) > MAX_PACKET_SIZE:
        return None
    sock.sendall(FRAME_MARKER + struct.pack("<I", len(payload)) + payload)
    answer = sock.recv(1)
    if answer == bytes([ANSWER_TRUE]):
        return True
    if answer == bytes([ANSWER_FALSE]):
        return False
    return None  # refused (0xFF) or the connection closed


def level(text):
    """A level: a 32-bit unsigned number."""
    value = int(text)
    if not 0 <= value <= 0xFFFFFFFF:
        raise ValueError(text)
    return value


def main():
    parser = argparse.ArgumentParser(description="Send one message to the Ostrolog console.")
    parser.add_argument("--title", default="Hello from Python")
    parser.add_argument("--app", default=os.path.basename(sys.argv[0]))
    parser.add_argument("--level", type=level, default=LEVEL_INFORMATION)
    parser.add_argument("--data", default="", help="text attached as the message's data")
    parser.add_argument("--class", dest="window_class", default=WINDOW_CLASS)
    parser.add_argument("--window", default=WINDOW_NAME)
    args = parser.parse_args()

    try:
        payload = encode_message(args.title, args.app, args.level, utf8("--data", args.data))
    except UsageError as error:
        print("%s: %s" % (parser.prog, error), file=sys.stderr)
        return 2

    sock = connect_window(args.window_class, args.window)
    if sock is None:
        print("no console found", file=sys.stderr)
        return 2
    with sock:
        try:
            answer = send_packet(sock, payload)
        except OSError as error:
            print("sending failed: %s" % error, file=sys.stderr)
            return 2
    if answer is None:
        print("the console did not answer", file=sys.stderr)
        return 2
    print("answered", "TRUE" if answer else "FALSE")
    return 0 if answer else 1


if __name__ == "__main__":
    sys.exit(main())
