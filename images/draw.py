"""Draws the windows' pictures beside this file. Needs Pillow and the DejaVu fonts.

Coordinates are pixels at the size a picture is shown.
"""

from pathlib import Path

from PIL import Image, ImageDraw, ImageFont, ImageOps

SAVED_SCALE = 3
SCALE = 4 * SAVED_SCALE  # drawn larger than saved, for smooth edges

BLACK, PANEL, UNLIT, GREY, WHITE = "#0c0d10", "#20232a", "#3b3f48", "#8b919c", "#f7f8fa"
RED, AMBER, YELLOW, GREEN, BLUE = "#ee2b2b", "#ffb000", "#ffdd1c", "#1fcb4f", "#1668f0"


def scaled(*values):
    return [round(value * SCALE) for value in values]


class Canvas:
    def __init__(self, width, height):
        self.image = Image.new("RGBA", scaled(width, height))
        self.pen = ImageDraw.Draw(self.image)

    def box(self, left, top, right, bottom, colour, radius=0):
        x0, y0, x1, y1 = scaled(left, top, right, bottom)
        self.pen.rounded_rectangle((x0, y0, x1 - 1, y1 - 1), round(radius * SCALE), colour)

    def disc(self, x, y, radius, colour):
        self.pen.ellipse(scaled(x - radius, y - radius, x + radius, y + radius), colour)

    def shape(self, points, colour, grow=0):
        """A polygon, or a line of two points, grown on every side with round corners."""
        self.pen.polygon(scaled(*sum(points, ())), colour)
        if grow:
            for start, end in zip(points, points[1:] + points[:1]):
                self.pen.line(scaled(*start, *end), colour, round(2 * grow * SCALE))
                self.disc(*start, grow, colour)

    def text(self, x, y, words, size, colour):
        font = ImageFont.truetype("DejaVuSans-Bold.ttf", size * SCALE)
        self.pen.text(scaled(x, y), words, colour, font, anchor="mm")

    def plate(self, left, top, right, bottom, colour, radius):
        """A box edged dark, then light, so that it stands out against any scenery."""
        for inset, ink in ((0, BLACK), (1, WHITE), (2, BLACK), (3, colour)):
            self.box(left + inset, top + inset, right - inset, bottom - inset, ink, max(radius - inset, 0))

    def light(self, x, y, radius, colour):
        self.disc(x, y, radius + 1.5, BLACK)
        self.disc(x, y, radius, colour)


def board(words, lit):
    canvas = Canvas(80, 80)
    canvas.plate(1, 1, 79, 79, PANEL, 9)
    for x in (18, 40, 62):
        canvas.light(x, 18, 8, AMBER if lit else UNLIT)
    canvas.box(7, 32, 73, 73, AMBER if lit else GREY, 4)
    canvas.text(40, 52.5, words, 38 if len(words) == 2 else 27, BLACK)
    return canvas.image


def start_lights(red, green):
    """Red above green, so that the position tells as much as the colour."""
    canvas = Canvas(80, 80)
    canvas.plate(1, 1, 79, 79, PANEL, 9)
    for x in (23, 57):
        canvas.light(x, 23, 14, red)
        canvas.light(x, 57, 14, green)
    return canvas.image


def cut_lamp(colour):
    """A warning triangle."""
    canvas = Canvas(36, 36)
    for grow, ink in ((4.5, BLACK), (3.7, WHITE), (2.7, BLACK), (1.7, colour)):
        canvas.shape([(18, 6), (31, 30), (5, 30)], ink, grow)
    canvas.shape([(18, 13.5), (18, 21.5)], BLACK, 1.8)
    canvas.disc(18, 27.3, 2, BLACK)
    return canvas.image


def speed_lamp(colour, needle):
    """A round speedometer, its needle ending at the given point."""
    canvas = Canvas(36, 36)
    for radius, ink in ((17.5, BLACK), (16.7, WHITE), (15.7, BLACK), (14.7, colour)):
        canvas.disc(18, 18, radius, ink)
    canvas.pen.arc(scaled(6, 6, 30, 30), 150, 30, BLACK, 2 * SCALE)
    canvas.shape([(18, 20), needle], BLACK, 1.3)
    canvas.disc(18, 20, 3, BLACK)
    return canvas.image


def drs(colour, ink):
    canvas = Canvas(60, 20)
    canvas.plate(0, 0, 60, 20, colour, 6)
    canvas.text(30, 10, "DRS", 15, ink)
    return canvas.image


def flag(colour, *patches, caption=""):
    """A cloth of 136 by 68 at (7, 6), with black patches. The margin parts it from its neighbours."""
    canvas = Canvas(150, 80)
    canvas.plate(4, 3, 146, 77, colour, 3)
    for patch in patches:
        canvas.shape([(7 + x, 6 + y) for x, y in patch], BLACK)
    canvas.text(75, 40, caption, 17, WHITE)
    return canvas.image


def square(x, y, side):
    return [(x, y), (x + side, y), (x + side, y + side), (x, y + side)]


def placeholder(picture, caption=None):
    """Colourless, hatched and translucent: never to be taken for a live signal."""
    width, height = picture.width // SCALE, picture.height // SCALE
    canvas = Canvas(width, height)
    canvas.image.paste(ImageOps.colorize(picture.convert("L"), PANEL, "#c4c9d2"))
    hatched = canvas.image.copy()
    for x in range(0, width + height, 7):
        ImageDraw.Draw(hatched).line(scaled(x, 0, x - height, height), WHITE, 2 * SCALE)
    canvas.image.paste(Image.blend(canvas.image, hatched, 0.18))
    if caption:
        canvas.box(14, 27, width - 14, height - 27, BLACK, 4)
        canvas.text(width / 2, height / 2, caption, 15, WHITE)
    canvas.image.putalpha(picture.getchannel("A").point(lambda alpha: alpha * 2 // 3))
    return canvas.image


DIAGONAL = [(0, 0), (136, 0), (0, 68)]
CHECKS = [square(17 * x, 17 * y, 17) for x in range(8) for y in range(4) if (x + y) % 2 == 0]

PICTURES = {
    "SafetyCarOn": board("SC", lit=True),
    "SafetyCarOff": board("SC", lit=False),
    "SafetyCarGreenLight": start_lights(UNLIT, GREEN),
    "SafetyCarRedLight": start_lights(RED, UNLIT),
    "VirtualSafetyCarOn": board("VSC", lit=True),
    "VirtualSafetyCarOff": board("VSC", lit=False),
    "SettingsSafetyCar": placeholder(board("SC", lit=True)),
    "GreenCutIndicator": cut_lamp(GREEN),
    "YellowCutIndicator": cut_lamp(YELLOW),
    "RedCutIndicator": cut_lamp(RED),
    "SettingsCutIndicator": placeholder(cut_lamp(WHITE)),
    "GreenSpeedIndicator": speed_lamp(GREEN, (11.5, 15.5)),
    "YellowSpeedIndicator": speed_lamp(YELLOW, (18, 11)),
    "RedSpeedIndicator": speed_lamp(RED, (24.5, 15.5)),
    "SettingsSpeedIndicator": placeholder(speed_lamp(WHITE, (11.5, 15.5))),
    "DrsGreen": drs(GREEN, BLACK),
    "DrsRed": drs(RED, WHITE),
    "DrsOff": drs(PANEL, GREY),
    "SettingsDrs": placeholder(drs(WHITE, BLACK)),
    "BlackWhiteFlag": flag(WHITE, DIAGONAL),
    "BlackFlag": flag(BLACK, caption="BLACK FLAG"),  # plain black is an empty frame at night
    "BlueFlag": flag(BLUE),
    "CheckeredFlag": flag(WHITE, *CHECKS),
    "RedFlag": flag(RED),
    "GreenFlag": flag(GREEN),
    "WhiteFlag": flag(WHITE),
    "YellowFlag": flag(YELLOW),
    "SettingsBlackWhiteFlag": placeholder(flag(GREY), "black/white"),
    "SettingsBlueFlag": placeholder(flag(GREY), "blue flag"),
    "SettingsYellowFlag": placeholder(flag(GREY), "yellow flag"),
}

if __name__ == "__main__":
    for name, picture in PICTURES.items():
        picture.reduce(SCALE // SAVED_SCALE).save(Path(__file__).with_name(name + ".png"), optimize=True)
