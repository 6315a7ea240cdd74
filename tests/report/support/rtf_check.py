#!/usr/bin/env python3
"""A small reader of the report writer's RTF files, independent of the writer.

Usage: rtf_check.py FILE

Tokenizes the file as RTF (groups, control words with their numbers, control symbols, \\'hh
escapes, text) and fails (exit 1, the reason on standard error) when it is not well formed: a
byte from 0x80 or a control character other than CR and LF outside an escape, a brace that
closes more groups than are open, groups still open at the end, anything but line ends after the
last brace, a bad \\'hh escape, a backslash at the end, a picture whose data is not an even
number of hexadecimal digits. On success it prints:
  #WORD COUNT        how often each control word occurs (one line per word, sorted)
  @pict HEX          the data of each picture
  then the document's text: \\par and \\line end a line, \\cell a tab, \\row a line; the
  destinations (font, colour and style tables, \\* groups, pictures) give no text.
"""
import sys

SKIPPED = {"fonttbl", "colortbl", "stylesheet", "pict", "info"}
HEX = set(b"0123456789abcdefABCDEF")


def fail(message, at):
    sys.stderr.write("rtf_check: %s at byte %d\n" % (message, at))
    sys.exit(1)


def check(data):
    if not data.startswith(b"{\\rtf1"):
        fail("no {\\rtf1 prolog", 0)
    words, pictures, text = {}, [], []
    # One entry per open group: (skips text, is a picture).
    stack = []
    picture = None
    i, n = 0, len(data)
    closed_at = None
    while i < n:
        c = data[i]
        if closed_at is not None:
            if c not in b"\r\n":
                fail("data after the document's last brace", i)
            i += 1
            continue
        if c == ord("{"):
            skip = bool(stack) and stack[-1][0]
            stack.append([skip, False])
            i += 1
        elif c == ord("}"):
            if not stack:
                fail("a closing brace without a group", i)
            group = stack.pop()
            if group[1]:
                hexdata = bytes(picture)
                if len(hexdata) % 2 or any(b not in HEX for b in hexdata):
                    fail("picture data that is not hexadecimal", i)
                pictures.append(hexdata.decode())
                picture = None
            if not stack:
                closed_at = i
            i += 1
        elif c == ord("\\"):
            if i + 1 >= n:
                fail("a backslash at the end", i)
            d = data[i + 1]
            if chr(d).isalpha() and d < 128:
                j = i + 1
                while j < n and chr(data[j]).isalpha() and data[j] < 128:
                    j += 1
                word = data[i + 1:j].decode()
                k = j
                if k < n and data[k] == ord("-"):
                    k += 1
                while k < n and chr(data[k]).isdigit():
                    k += 1
                if k < n and data[k] == ord(" "):
                    k += 1
                words[word] = words.get(word, 0) + 1
                if stack and word in SKIPPED:
                    stack[-1][0] = True
                    if word == "pict":
                        stack[-1][1] = True
                        picture = bytearray()
                if stack and not stack[-1][0]:
                    if word in ("par", "line", "row"):
                        text.append("\n")
                    elif word in ("tab", "cell"):
                        text.append("\t")
                i = k
            elif d == ord("'"):
                pair = data[i + 2:i + 4]
                if len(pair) != 2 or any(b not in HEX for b in pair):
                    fail("a bad \\'hh escape", i)
                if stack and not stack[-1][0]:
                    text.append(bytes([int(pair, 16)]).decode("cp1252", "replace"))
                i += 4
            else:
                if d == ord("*") and stack:
                    stack[-1][0] = True
                elif stack and not stack[-1][0] and d in b"{}\\":
                    text.append(chr(d))
                i += 2
        elif c in b"\r\n":
            i += 1
        elif c >= 0x80 or c < 0x20:
            fail("a raw byte 0x%02x" % c, i)
        else:
            if picture is not None and stack and stack[-1][1]:
                picture.append(c)
            elif stack and not stack[-1][0]:
                text.append(chr(c))
            i += 1
    if stack:
        fail("%d groups left open" % len(stack), n)
    return words, pictures, "".join(text)


def main():
    with open(sys.argv[1], "rb") as f:
        words, pictures, text = check(f.read())
    out = []
    for word in sorted(words):
        out.append("#%s %d\n" % (word, words[word]))
    for p in pictures:
        out.append("@pict %s\n" % p)
    out.append(text)
    sys.stdout.buffer.write("".join(out).encode("utf-8"))


if __name__ == "__main__":
    main()
