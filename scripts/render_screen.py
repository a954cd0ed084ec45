#!/usr/bin/python3
"""Draws a terminal screen captured by `tmux capture-pane -e -p -N` as a PNG in the PC's colours.

Usage: render_screen.py [--check] CAPTURE PNG [COLUMNS ROWS]

With --check the PNG is not written but compared with the drawing: exit status 1 when its
pixels differ (the picture is out of date).

The capture is UTF-8 text with SGR escape sequences. The 16 terminal colours are drawn in the
PC text display's palette; bold makes a dark foreground bright, as the PC's intensity bit does;
reverse swaps the colours. Each character takes one cell of DejaVu Sans Mono.
"""

import re
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_SIZE = 16

# The PC palette, in PC order: black, blue, green, cyan, red, magenta, brown, light grey, then
# the bright forms.
PC_PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
# Terminal colour numbers (black, red, green, yellow, blue, magenta, cyan, white) to PC ones.
TERMINAL_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]
DEFAULT_FOREGROUND = 7
DEFAULT_BACKGROUND = 0

ESCAPE = re.compile(r"\x1b\[([0-9;:]*)([A-Za-z])|\x1b[()][0-9A-Za-z]|\x1b.")


def terminal_colour(number):
    """A terminal colour 0-15 as a PC palette index."""
    return TERMINAL_TO_PC[number % 8] + (8 if number >= 8 else 0)


class Attributes:
    def __init__(self):
        self.reset()

    def reset(self):
        self.foreground = None  # a PC palette index, None for the terminal's default
        self.background = None
        self.bold = False
        self.reverse = False
        self.hidden = False

    def apply(self, parameters):
        codes = [int(p) if p else 0 for p in re.split("[;:]", parameters)] if parameters else [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code == 0:
                self.reset()
            elif code == 1:
                self.bold = True
            elif code == 22:
                self.bold = False
            elif code == 7:
                self.reverse = True
            elif code == 27:
                self.reverse = False
            elif code == 8:
                self.hidden = True
            elif code == 28:
                self.hidden = False
            elif 30 <= code <= 37:
                self.foreground = terminal_colour(code - 30)
            elif 90 <= code <= 97:
                self.foreground = terminal_colour(code - 90 + 8)
            elif code == 39:
                self.foreground = None
            elif 40 <= code <= 47:
                self.background = terminal_colour(code - 40)
            elif 100 <= code <= 107:
                self.background = terminal_colour(code - 100 + 8)
            elif code == 49:
                self.background = None
            elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                number = codes[i + 2]
                if number < 16:
                    colour = terminal_colour(number)
                    if code == 38:
                        self.foreground = colour
                    else:
                        self.background = colour
                i += 2
            # Blink, underline and the rest leave a still picture as it is.
            i += 1

    def colours(self):
        foreground = DEFAULT_FOREGROUND if self.foreground is None else self.foreground
        background = DEFAULT_BACKGROUND if self.background is None else self.background
        if self.bold and foreground < 8:
            foreground += 8
        if self.reverse:
            foreground, background = background, foreground
        if self.hidden:
            foreground = background
        return PC_PALETTE[foreground], PC_PALETTE[background]


def cells(capture, columns, rows):
    """The screen as rows of (character, foreground, background) cells."""
    attributes = Attributes()
    screen = []
    for line in capture.split("\n")[:rows]:
        row = []
        position = 0
        while position < len(line):
            match = ESCAPE.match(line, position)
            if match:
                if match.group(2) == "m":
                    attributes.apply(match.group(1))
                position = match.end()
                continue
            character = line[position]
            position += 1
            if character == "\r":
                continue
            if len(row) < columns:
                row.append((character,) + attributes.colours())
        blank = (" ",) + attributes.colours()
        row.extend([blank] * (columns - len(row)))
        screen.append(row)
    blank_row = [(" ",) + Attributes().colours()] * columns
    screen.extend([blank_row] * (rows - len(screen)))
    return screen


def render(screen):
    font = ImageFont.truetype(FONT, FONT_SIZE)
    ascent, descent = font.getmetrics()
    width = round(font.getlength("M"))
    height = ascent + descent
    image = Image.new("RGB", (width * len(screen[0]), height * len(screen)))
    draw = ImageDraw.Draw(image)
    for y, row in enumerate(screen):
        for x, (character, foreground, background) in enumerate(row):
            left, top = x * width, y * height
            draw.rectangle([left, top, left + width - 1, top + height - 1], fill=background)
            if character != " ":
                draw.text((left, top), character, font=font, fill=foreground)
    return image


def same_pixels(image, path):
    try:
        with Image.open(path) as stored:
            stored = stored.convert("RGB")
    except OSError:
        return False
    return stored.size == image.size and ImageChops.difference(stored, image).getbbox() is None


def main(arguments):
    check = len(arguments) > 1 and arguments[1] == "--check"
    if check:
        arguments = arguments[:1] + arguments[2:]
    if len(arguments) not in (3, 5):
        sys.stderr.write("usage: render_screen.py [--check] CAPTURE PNG [COLUMNS ROWS]\n")
        return 2
    columns, rows = (int(arguments[3]), int(arguments[4])) if len(arguments) == 5 else (80, 25)
    with open(arguments[1], encoding="utf-8") as capture:
        image = render(cells(capture.read(), columns, rows))
    if check:
        if same_pixels(image, arguments[2]):
            return 0
        sys.stderr.write(f"{arguments[2]} is out of date: run scripts/screenshots.sh\n")
        return 1
    image.save(arguments[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
